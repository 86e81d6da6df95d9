/*
 * Draws a group member as a name button with a check box on its right and passes clicks to the
 * group's selector. Until AttachToSelector has been called, the row looks and acts like a plain
 * controlling button. The selected and enabled states decide both how the parts are drawn and
 * whether a click opens the dialog.
 */
#include "comp/QKDevCompControllingGroup.h"

#include <QPainter>

namespace {
constexpr int NamePartInset = 22;
} // namespace

TQKDevCompControllingGroup::TQKDevCompControllingGroup(TQKDeviceContext& Device,
                                                       const TQKCompDefaults& Defaults)
    : TQKDevCompControlling(Device, Defaults)
{
}

void TQKDevCompControllingGroup::SetChecked(bool Value)
{
    Checked = Value;
    Repaint();
}

void TQKDevCompControllingGroup::AttachToSelector(TQKProgramSelectorIntf* S)
{
    Selector = S;
    Visible = true;
    IsRow = true;
    RowVisible = true;
    CheckBitmap = CheckMarkImage();
}

void TQKDevCompControllingGroup::DrawNameButton(QPainter& P, const QRect& Rect)
{
    if (!Selector) {
        TQKDevCompControlling::DrawNameButton(P, Rect);
        return;
    }
    const QRect NamePart =
        RowRect(Rect.left(), Rect.top(), Rect.right() + 1 - NamePartInset, Rect.bottom() + 1);
    // With the default name rectangle from 7 to 67 the name part covers 7 to 45 and the box 47 to
    // 67, which leaves a gap of two pixels.
    const QRect BoxPart =
        RowRect(Rect.right() + 1 - CheckBoxWidth, Rect.top(), Rect.right() + 1, Rect.bottom() + 1);
    // A checked member stays usable even when its group is disabled, so that its dialog can still
    // be reached.
    const bool Active = GroupEnabled || Checked;
    const bool Edge = (Hovered || Pressed) && !Device.Busy() && Active;
    DrawButtonFace(P, NamePart, Edge, Pressed, BF_MIDDLE | BF_RECT);
    DrawNameText(P, ShrinkRect(NamePart, 1), CompName, Active ? clWindowText : clGrayText);
    DrawCheckBox(P, BoxPart);
}

void TQKDevCompControllingGroup::DrawCheckBox(QPainter& P, const QRect& Box)
{
    FillRectColor(P, Box, clBtnFace);
    QRect R = ShrinkRect(Box, 3);
    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, R, BDR_SUNKENOUTER, BF_MIDDLE | BF_RECT);
    R = ShrinkRect(R, 1);
    FillRectColor(P, R, GroupEnabled ? clWhite : clSilver);
    if (Checked && !CheckBitmap.isNull()) {
        R = ShrinkRect(R, -2);
        P.drawImage(QPoint(R.left() + 3, R.top()), CheckBitmap);
    }
}

void TQKDevCompControllingGroup::NameButtonClick()
{
    // The selector is told first; the flags are read after it returns, so a change it makes to
    // them already decides whether the dialog opens.
    if (Selector)
        Selector->MemberClicked(*this);
    if (Device.ControllingMode() && (GroupEnabled || Checked))
        OpenControllingForm();
}
