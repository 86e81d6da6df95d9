/*
 * Stores a sample's one or two raw words in a new record and has the base calibrate and show it.
 * Samples count from 1, and reading a raw word outside the list gives 0.
 */
#include "channels/QKSensorChannel.h"

#include "channels/QKChannelTypes.h"
#include "core/QKFunctions.h"

TQKSensorChannel::TQKSensorChannel(TQKDeviceContext& Device, quint16 Type) : TQKLinkedChannel(Device, Type)
{
    if (const TChannelTypeInfo* I = FindChannelType(Type))
        Device.AddRecordSize(I->RecordSizeAdded);
}

void TQKSensorChannel::DecodeData(const QByteArray& Data)
{
    int N;
    TMessData& D = AppendSample(N);
    D.Raw1 = GetWordBE(Data, RawPos1);
    // With a single raw word, Raw2 stays as AppendSample left it.
    if (RawCount >= 2)
        D.Raw2 = GetWordBE(Data, RawPos2);
    FinishSample(N);
}

quint16 TQKSensorChannel::Raw1Of(int Sample) const
{
    return Sample >= 1 && Sample < RecordEnd() ? quint16(Record(Sample).Raw1) : 0;
}

quint16 TQKSensorChannel::Raw2Of(int Sample) const
{
    return Sample >= 1 && Sample < RecordEnd() ? quint16(Record(Sample).Raw2) : 0;
}

void TQKSensorChannel::ConstructAsSensor()
{
    ReadDecimals();
    QueryAtConstruction();
    LoadChannelSettings();
}
