#pragma once
// A row that is one name button opening the component's controlling dialog.

#include "comp/QKDevComp.h"

class TQKDevCompControlling : public TQKDevComp
{
  public:
    static constexpr int DefaultNameRight = 67;

    TQKDevCompControlling(TQKDeviceContext& Device, const TQKCompDefaults& Defaults);

    virtual void DrawNameButton(QPainter& P, const QRect& Rect);
    virtual void NameButtonDown(const TQKMouseEvent& E);
    virtual void NameButtonUp(const TQKMouseEvent& E);
    virtual void NameButtonClick();

    void SetCompWidth(int NewWidth) override;
    void Paint(QPainter& P) override;
    void MouseDown(const TQKMouseEvent& E) override { NameButtonDown(E); }
    void MouseUp(const TQKMouseEvent& E) override { NameButtonUp(E); }
    void MouseEnter() override;
    void MouseLeave() override;

    bool Hovered = false;
    bool Pressed = false;

  protected:
    // The name in the row's small font at (left + 2, top + 5) of R.
    void DrawNameText(QPainter& P, const QRect& R, const QString& Text, TColor Color) const;
};
