#pragma once
// Channels whose data byte is an instrument state: the release counter 104 of
// a multiple net or bottle sampler (with its "Action" box that releases the
// next net or bottle) and the bottom alarm 128 (watched by the high alarm).
// Both take their value from the raw byte as it stands: the averaging a row
// offers would delay or swallow a short contact and blur a bottle number.

#include "channels/QKChannelType.h"

class TQK104 : public TQKChannelType
{
  public:
    explicit TQK104(TQKDeviceContext& Device);

    bool QueryConfiguration() override { return SendInfoQuery(); }
    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void Calibrate(int Sample) override;
    bool TakesAveraging() const override { return false; }
    void DrawName(QPainter& P, const QRect& Rect) override;
    void Paint(QPainter& P) override;
    void MouseDown(const TQKMouseEvent& E) override;

    // Releases the next net or bottle while positions are left (the Action
    // box and the dialog's "ACTION").
    void TriggerAction();
    void HalfStep();
    void ResetCounter();

    // A motor command was sent and the motor has not reported standstill.
    bool Running = false;
    // The position last passed on to the dialogs.
    int LastPosition = -1;

    // The device's trip counter (kept here too when the device offers none).
    int TripPosition() const;
    int TripPositionCount() const;

  private:
    void SendMotorCommand(quint8 Code);
    void DrawActionBox(QPainter& P);
    void SetTripPosition(int Position);
    void SetDialogEnabled(bool Enabled);
    int FTripPosition = 0;
    int FTripPositionCount = 0;
};

class TQK128 : public TQKChannelType
{
  public:
    explicit TQK128(TQKDeviceContext& Device);

    bool QueryConfiguration() override { return SendInfoQuery(); }
    void CreateControllingForm() override;
    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void Calibrate(int Sample) override;
    bool TakesAveraging() const override { return false; }
};
