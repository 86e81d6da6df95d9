#pragma once
// Channels with one raw item and a polynomial calibration: temperature (110),
// conductivity (111), redox potential (137) and current velocity (138).

#include "channels/QKChannelType.h"

class TQKPolynomialChannel : public TQKChannelType
{
  public:
    bool QueryConfiguration() override { return RequeryInfoAndCoefficients(); }
    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;

  protected:
    // Decimals are read before the information query unless they follow the
    // range the reply gives (111).
    TQKPolynomialChannel(TQKDeviceContext& Device, quint16 Type, bool DecimalsFollowRange = false);
    // The raw item of a frame: a 16-bit word (138: 32 bits).
    virtual quint32 ReadRawItem(const QByteArray& Data) const { return GetWordBE(Data, RawPos1); }
    // The value of a measured sample (its raw word is set).
    virtual double Value(quint32 Raw) const = 0;

  public:
    void Calibrate(int Sample) override;
};

class TQK110 : public TQKPolynomialChannel
{
  public:
    explicit TQK110(TQKDeviceContext& Device) : TQKPolynomialChannel(Device, 110) {}

  protected:
    double Value(quint32 Raw) const override;
};

class TQK111 : public TQKPolynomialChannel
{
  public:
    explicit TQK111(TQKDeviceContext& Device) : TQKPolynomialChannel(Device, 111, true) {}

  protected:
    double Value(quint32 Raw) const override;
};

class TQK137 : public TQKPolynomialChannel
{
  public:
    explicit TQK137(TQKDeviceContext& Device) : TQKPolynomialChannel(Device, 137) {}

  protected:
    double Value(quint32 Raw) const override;
};

class TQK138 : public TQKPolynomialChannel
{
  public:
    explicit TQK138(TQKDeviceContext& Device) : TQKPolynomialChannel(Device, 138) {}

    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    // The raw column holds the 32 bits of a single: shown as that number.
    QString FormatRaw(int Sample, int Column) const override;

    // Set from every data frame: the instrument's averaging time changed.
    quint8 AveragingChanged = 0;
    // Seconds, 5-30, written by the dialog from the instrument's reply.
    quint8 AveragingTime = 0;

  protected:
    quint32 ReadRawItem(const QByteArray& Data) const override { return quint32(GetLongBE(Data, RawPos1)); }
    double Value(quint32 Raw) const override;
};
