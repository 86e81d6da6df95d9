#pragma once
// The fake device of the component base tests, with what the component types
// need beyond it (current draw, trip counter, pressure output and graph), a
// recalculation of every channel, and the instrument's replies by type.
// Used by the component tests and benchmarks.

#include "../device/DevCompFakes.h"
#include "../device/DevCompTestTypes.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "comp/QKDevCompMonitoring.h"
#include "controlling/QKComponentForm.h"
#include "interfaces/QKPressureGraphIntf.h"
#include "interfaces/QKPressureOutIntf.h"

#include <QTemporaryDir>
#include <memory>

class TFakePressureOut : public TQKPressureOutIntf
{
  public:
    void SendData(const QString& Value) override { Sent.push_back(Value); }
    std::vector<QString> Sent;
};

class TFakePressureGraph : public TQKPressureGraphIntf
{
  public:
    void SetLeftAxisInverted(bool I) override { Inverted = I; }
    void SetLeftAxisRange(double Lo, double Hi) override
    {
        Min = Lo;
        Max = Hi;
    }
    void SetVerticalOffset(double O) override { Offset = O; }
    void SetVerticalScroll(int N) override { Scroll = N; }
    void SetLeftColorStrip(TColor C) override { Strip = C; }
    bool Inverted = false;
    double Min = 0, Max = 0, Offset = 0;
    int Scroll = -1;
    TColor Strip = -1;
};

// A dialog that keeps the labels written into it.
class TFakeComponentForm : public TFakeForm, public TQKComponentForm
{
  public:
    using TFakeForm::TFakeForm;
    void SetLabel(const QString& Name, const QString& Text) override { Labels[Name] = Text; }
    void BuEnabled(bool E) override { Enabled.push_back(E); }
    void MotorPositionChanged() override { ++MotorMoves; }
    void GetMesszyklus() override { ++AveragingReads; }
    void ClickButton(const QString& Name) override { Clicks.push_back(Name); }
    std::map<QString, QString> Labels;
    std::vector<bool> Enabled;
    std::vector<QString> Clicks;
    int MotorMoves = 0, AveragingReads = 0;
};

class TTypesDevice : public TFakeDevice, public TQKComponentDevice
{
  public:
    using TFakeDevice::TFakeDevice;

    double TotalCurrent() const override { return SummedCurrent; }
    int TripPosition() const override { return Trip; }
    void SetTripPosition(int P) override { Trip = P; }
    int TripPositionCount() const override { return TripCount; }
    void SetTripPositionCount(int C) override { TripCount = C; }
    TQKPressureOutIntf* PressureOut() const override { return Out; }
    TQKPressureGraphIntf* PressureGraph() const override { return Graph; }
    void UpdateInfoPanel() override { ++InfoPanelUpdates; }
    quint8 StatusFlags() const override { return Flags; }
    bool Confirm(const QString& Q) override
    {
        Questions.push_back(Q);
        return ConfirmAnswer;
    }

    // Every sample of every channel calibrated again, in channel order.
    void RecalculateAllSamples() override
    {
        ++Recalculations;
        for (int S = 1; S <= Samples; ++S)
            for (TQKDevComp* C : Comps)
                if (auto* M = dynamic_cast<TQKDevCompMonitoring*>(C))
                    M->Calibrate(S);
    }

    // One sample: the count advances, then every channel decodes the frame.
    void Feed(const QByteArray& Data)
    {
        ++Samples;
        Cursor = Samples;
        for (TQKDevComp* C : Comps)
            if (C->HasData)
                C->DecodeData(Data);
    }

    double SummedCurrent = 0;
    quint8 Flags = 0;
    bool ConfirmAnswer = false;
    std::vector<QString> Questions;
    int Trip = 0, TripCount = 0, InfoPanelUpdates = 0;
    TQKPressureOutIntf* Out = nullptr;
    TQKPressureGraphIntf* Graph = nullptr;
};

// --- the instrument's replies ---

inline QByteArray InfoQuery(quint16 Type)
{
    return CompPayload(Type, cmdGetInfo);
}

inline QByteArray InfoReply(quint16 Type, const QByteArray& Data)
{
    return CompPayload(Type, rcInfo, Data);
}

// Answers the information query and coefficients 0 .. Count - 1 (value
// Base + index).
inline void AnswerChannel(TFakeDevice& D, quint16 Type, const QByteArray& InfoData, int Count,
                          float Base = 1.0f)
{
    D.Answer(InfoQuery(Type), InfoReply(Type, InfoData));
    for (int I = 0; I < Count; ++I)
        D.Answer(CoefQuery(Type, quint8(I)), CoefReply(Type, quint8(I), Base + I));
}

// A data frame's data part: status, battery, then the given bytes.
inline QByteArray Frame(quint8 Status, const QByteArray& Items)
{
    QByteArray F;
    F.append(char(Status)).append(char(120)).append(Items);
    return F;
}
