#pragma once
// Small component types written on the bases as the real types are.

#include "comp/QKCommandCodes.h"
#include "comp/QKDevCompButton.h"
#include "comp/QKDevCompControlling.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKFunctions.h"

// A temperature-like channel of type 110: range start and end in its
// information reply, three coefficients.
class TQKTest110 : public TQKDevCompMonitoring
{
  public:
    static TQKChannelDefaults Defaults(std::vector<quint8> CoefCounts = {3})
    {
        TQKChannelDefaults D;
        D.CompType = 110;
        D.ClassName = "TQK110";
        D.CompName = "Temperature";
        D.CompUnit = "°C";
        D.CompColor = clRed;
        D.PenWidth = 2;
        D.RawNames[0] = "Temp raw";
        D.RawCount = 1;
        D.CoefCounts = std::move(CoefCounts);
        D.DefaultDecimals = 3;
        return D;
    }

    explicit TQKTest110(TQKDeviceContext& Device, std::vector<quint8> CoefCounts = {3})
        : TQKDevCompMonitoring(Device, Defaults(std::move(CoefCounts)))
    {
        QueryChannelConfiguration(false);
        Device.AddRecordSize(DataItemBytes());
        ReadDecimals();
        LoadChannelSettings();
    }

    void Calibrate(int Sample) override
    {
        if (Sample >= 1 && Sample < Values.Count() && !Values[Sample].Gap)
            Values[Sample].Value = Values[Sample].Raw1;
        TQKDevCompMonitoring::Calibrate(Sample);
    }

    // Appends one sample with the given value as its raw word.
    void AddSample(double V)
    {
        TMessData& D = Values[Values.Add()];
        D.Value = V;
        D.Raw1 = quint32(V);
    }
};

// A controlling component (a clock-like type without information query).
class TQKTestControlling : public TQKDevCompControlling
{
  public:
    TQKTestControlling(TQKDeviceContext& Device, quint16 Type, const QString& Name)
        : TQKDevCompControlling(Device, {Type, "TQK" + QString::number(Type), Name, "", clBlack, 0.0})
    {
    }
    void RefreshControllingForm() override { ++Refreshes; }
    int Refreshes = 0;
};

class TQKTestButton : public TQKDevCompButton
{
  public:
    explicit TQKTestButton(TQKDeviceContext& Device)
        : TQKDevCompButton(Device, {32782, "TQK32782", "Reset Volume", "", clBlack, 0.0})
    {
    }
};

// Replies as the instrument gives them.
inline QByteArray InfoReply110(float RangeMin, float FullScale, quint8 Pos = 7)
{
    return QByteArray::fromHex("006e01") + char(Pos) + SingleToBE(RangeMin) + SingleToBE(FullScale);
}

inline QByteArray CoefReply(quint16 Type, quint8 Index, float Value)
{
    return CompPayload(Type, rcCoefficient, QByteArray(1, char(Index))) + SingleToBE(Value);
}

inline QByteArray CoefQuery(quint16 Type, quint8 Index)
{
    return CompPayload(Type, cmdGetCoefficient, QByteArray(1, char(Index)));
}

inline QByteArray Record(const QByteArray& Reply)
{
    return QByteArray(1, char(1)) + char(Reply.size()) + Reply;
}
