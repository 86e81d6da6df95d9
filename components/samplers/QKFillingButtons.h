#pragma once
// "Button: Fill Sampler" (32786) and "Button: Empty Sampler" (32787) of the
// filling component 130: fill or empty, or stop a running movement.

#include "controlling/QKCommandButton.h"

class TQKFillingTarget;

class TQKFillingButton : public TQKCommandButton
{
  public:
    void Press() override;
    // Decides the filling component's allowed flag for this button's action
    // now and tells whether the button is usable.
    bool ActionAllowed() const override;
    // The same without asking whether another command holds the device.
    bool StateAllowsAction() const;

  protected:
    TQKFillingButton(TQKDeviceContext& Device, quint16 Type, const QString& Caption, const QString& Action,
                     bool Empties);
    TQKFillingTarget* Target() const;
    TFace Face() const override;
    void DrawName(QPainter& P, const QRect& Rect) override;

  private:
    QString FAction;
    bool FEmpties;
};

class TQK32786 : public TQKFillingButton
{
  public:
    explicit TQK32786(TQKDeviceContext& Device);
};

class TQK32787 : public TQKFillingButton
{
  public:
    explicit TQK32787(TQKDeviceContext& Device);
};
