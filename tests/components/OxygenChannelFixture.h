#pragma once
// Shared ground of the oxygen, pH, fluorometer, attitude and conductivity 171
// channel tests: the fake device, scripted configuration replies, data frames
// with words at the learnt positions, and small input channels on the channel
// base for the computed channels.

#include "device/DevCompFakes.h"
#include "device/DevCompTestTypes.h"

#include "comp/QKCommandCodes.h"
#include "comp/QKDevCompMonitoring.h"
#include "controlling/QKRawLabelsForm.h"
#include "core/QKFunctions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// An input channel of another engineer's type, seen through the channel base.
class TFakeInputChannel : public TQKDevCompMonitoring
{
  public:
    static TQKChannelDefaults Defaults(quint16 Type)
    {
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQKFake" + QString::number(Type);
        D.CompName = "Input";
        D.RawCount = 1;
        return D;
    }
    TFakeInputChannel(TQKDeviceContext& Device, quint16 Type) : TQKDevCompMonitoring(Device, Defaults(Type))
    {
    }

    // Appends a sample with this value (and raw words).
    void Add(double V, quint32 Raw1 = 0, quint32 Raw2 = 0)
    {
        TMessData& D = Values[Values.Add()];
        D.Value = V;
        D.Raw1 = Raw1;
        D.Raw2 = Raw2;
    }
    void SetRange(double Min, double Max)
    {
        RangeMin[0] = Min;
        FullScale[0] = Max;
    }
};

// A controlling dialog that keeps what the channel wrote into it.
class TFakeLabelsForm : public TFakeForm, public TQKRawLabelsForm
{
  public:
    explicit TFakeLabelsForm(TQKDevComp* Owner) : TFakeForm(Owner) {}
    void SetRawLabel(int Index, const QString& Text) override { Labels[Index] = Text; }
    void MoveRangeLabels(int P) override { Panel = P; }
    void ShowInstrumentRange(int R) override { Range = R; }
    std::map<int, QString> Labels;
    int Panel = 0, Range = 0;
};

class OxygenChannelFixture : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};

    static QByteArray InfoQuery(quint16 Type) { return CompPayload(Type, cmdGetInfo); }
    // An information reply: address, code 1, then the data bytes.
    static QByteArray InfoReply(quint16 Type, const QByteArray& Data)
    {
        return CompPayload(Type, rcInfo) + Data;
    }
    static QByteArray Singles(std::initializer_list<float> Values)
    {
        QByteArray B;
        for (float V : Values)
            B += SingleToBE(V);
        return B;
    }
    static QByteArray Bytes(std::initializer_list<int> Values)
    {
        QByteArray B;
        for (int V : Values)
            B += char(V);
        return B;
    }

    // Scripts the information reply and the coefficient replies.
    void AnswerConfig(quint16 Type, const QByteArray& InfoData, const std::vector<float>& Coefs)
    {
        Device.Answer(InfoQuery(Type), InfoReply(Type, InfoData));
        for (size_t I = 0; I < Coefs.size(); ++I)
            Device.Answer(CoefQuery(Type, quint8(I)), CoefReply(Type, quint8(I), Coefs[I]));
    }
    // The records that scripted configuration leaves in ConfigText.
    static QByteArray ConfigRecords(quint16 Type, const QByteArray& InfoData, const std::vector<float>& Coefs)
    {
        QByteArray R = Record(InfoReply(Type, InfoData));
        for (size_t I = 0; I < Coefs.size(); ++I)
            R += Record(CoefReply(Type, quint8(I), Coefs[I]));
        return R;
    }

    // A data part of a frame (position 1 = status byte) with the given
    // big-endian words and bytes at 1-based positions.
    struct TItem
    {
        int Pos;
        int Value;
        bool Word = true;
    };
    static QByteArray Frame(std::initializer_list<TItem> Items, quint8 Status = 0)
    {
        QByteArray F(16, '\0');
        F[0] = char(Status);
        for (const TItem& I : Items) {
            if (I.Word) {
                F[I.Pos - 1] = char(I.Value >> 8);
                F[I.Pos] = char(I.Value & 0xFF);
            } else {
                F[I.Pos - 1] = char(I.Value);
            }
        }
        return F;
    }

    // One sample as the device processes it: decode in list order, then the status.
    void Step(std::initializer_list<TQKDevComp*> Comps, const QByteArray& F)
    {
        ++Device.Samples;
        for (TQKDevComp* C : Comps)
            C->DecodeData(F);
        for (TQKDevComp* C : Comps)
            C->HandleStatus(F);
    }

    // Every sample of every channel calibrated again, as after a filter change.
    static void RecalculateAll(std::initializer_list<TQKDevCompMonitoring*> Channels)
    {
        for (TQKDevCompMonitoring* C : Channels)
            for (int S = 1; S < C->Values.Count(); ++S)
                C->Calibrate(S);
    }
};
