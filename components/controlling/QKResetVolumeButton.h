#pragma once
// "Reset Volume" (32782): resets the volume counters of the first and the
// second linked volume channel with one click.

#include "comp/QKDevCompButton.h"
#include "comp/QKLinkedComponent.h"

class TQK32782 : public TQKDevCompButton, public TQKLinkedComponent
{
  public:
    static constexpr quint16 Type = 32782;

    explicit TQK32782(TQKDeviceContext& Device);

    // Sends the reset to each linked volume channel, first, then second.
    // Also the volume dialogs' "Reset Volume". False when a reset failed.
    bool Press();

    void Paint(QPainter& P) override;
    void DrawName(QPainter& P, const QRect& Rect) override;
    void MouseDown(const TQKMouseEvent& E) override;
    void MouseUp(const TQKMouseEvent& E) override;
    void SetCompWidth(int NewWidth) override;
    void SetLineVisible(bool V) override {}

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    TQKDevComp* TargetComp = nullptr;
    TQKDevComp* SecondTargetComp = nullptr;
    // The reset runs.
    bool Pressing = false;
};
