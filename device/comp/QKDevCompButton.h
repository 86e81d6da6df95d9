#pragma once
// Base of the command buttons added to the component rows: a row with one
// push face, no samples, no dialog and no popup menu.

#include "comp/QKDevComp.h"

class TQKDevCompButton : public TQKDevComp
{
  public:
    static constexpr int DefaultRowWidth = 250;

    TQKDevCompButton(TQKDeviceContext& Device, const TQKCompDefaults& Defaults);
    ~TQKDevCompButton() override;

    virtual void DrawName(QPainter& P, const QRect& Rect);
    virtual void SelectChannel() {}
    virtual void SetLineVisible(bool V);

    void SetCompWidth(int NewWidth) override;
    void Paint(QPainter& P) override;
    void MouseEnter() override;
    void MouseLeave() override;

    QRect ValueRect;
    QRect UnitRect;
    bool Hovered = false;
    bool Pressed = false;
    // Kept for the types that show one; a button has no line of its own.
    bool LineVisible = true;
    TColor TextColor = clWindowText;
};
