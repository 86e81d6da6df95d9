#pragma once
// What the state-showing command buttons share: a face over the whole row
// with a state word in the left half and an action word in the right half,
// the link to the component they act on, and a click that counts only while
// the instrument is connected and the device is not busy.

#include "comp/QKDevCompButton.h"
#include "comp/QKLinkedComponent.h"

class TQKCommandButton : public TQKDevCompButton, public TQKLinkedComponent
{
  public:
    // Runs the button's action (ignored while disabled).
    virtual void Press() = 0;

    void Paint(QPainter& P) override;
    void MouseDown(const TQKMouseEvent& E) override;
    void MouseUp(const TQKMouseEvent& E) override;
    void SetCompWidth(int NewWidth) override;
    void SetLineVisible(bool V) override {}

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    // Whether a click would act now (decided from the target's state).
    virtual bool ActionAllowed() const { return true; }

    TQKDevComp* TargetComp = nullptr;

  protected:
    TQKCommandButton(TQKDeviceContext& Device, quint16 Type, const QString& Caption);

    struct TFace
    {
        bool EdgePressed = false;
        QString State, Action;
        TColor StateColor = clRed, ActionColor = clBlack;
    };
    virtual TFace Face() const = 0;
    // Faces of a disconnected instrument are plain (the selector button keeps its face).
    virtual bool FaceWhileDisconnected() const { return false; }
    void DrawName(QPainter& P, const QRect& Rect) override;
};
