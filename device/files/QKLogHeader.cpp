/*
 * Converts a log's header record between its fields and its stored bytes. Encode appends the
 * fields in file order, and Decode reads them back by fixed offsets, so a change to one needs the
 * same change in the other and in the length constants.
 */
#include "files/QKLogHeader.h"

using namespace QKLog;

QByteArray TQKLogHeader::Encode() const
{
    const bool online = Kind == TQKHeaderKind::Online;
    QByteArray r;
    r.reserve(RecordSize());
    r.append(char(lrConfig));
    r.append(char(online ? OnlineHeaderLength : OfflineHeaderLength));
    r.append(DateTimeToBcd7(StartTime));
    r.append(WordToBE(DeviceType));
    r.append(WordToBE(IdentNo));
    if (online)
        r.append(DateTimeToBcd7(CorrectedStartTime));
    // The flag ends both forms: at offset 2 + 7 + 2 + 2 = 13 offline, and at 20 online, behind the
    // second 7-byte time.
    r.append(char(SimFlag ? 1 : 0));
    return r;
}

TQKLogHeader TQKLogHeader::Decode(const QByteArray& Data)
{
    // Positions of the codec helpers are 1-based: offset + 1.
    TQKLogHeader h;
    h.Kind = GetByte(Data, 2) == OnlineHeaderLength ? TQKHeaderKind::Online : TQKHeaderKind::Offline;
    h.StartTime = Bcd7ToDateTime(Data, StartTimeOffset + 1);
    h.DeviceType = GetWordBE(Data, DeviceTypeOffset + 1);
    h.IdentNo = GetWordBE(Data, IdentNoOffset + 1);
    if (h.Kind == TQKHeaderKind::Online) {
        h.CorrectedStartTime = Bcd7ToDateTime(Data, CorrectedStartOffset + 1);
        h.SimFlag = GetByte(Data, OnlineSimFlagOffset + 1) != 0;
    } else {
        // Keeps the reader's GPSTimeOffset, the difference of both times, at 0 for this form.
        h.CorrectedStartTime = h.StartTime;
        h.SimFlag = GetByte(Data, OfflineSimFlagOffset + 1) != 0;
    }
    return h;
}

int TQKLogHeader::RecordSize() const
{
    return RecordHeadSize + (Kind == TQKHeaderKind::Online ? OnlineHeaderLength : OfflineHeaderLength);
}
