/*
 * Fetches instrument memory in address-checked blocks. ReadRange splits a byte range into calls of
 * Read, which sends one command and accepts the reply only after checking its length and echoed
 * address. Progress, window events and the cancel check come after each block is appended, so a
 * cancelled range leaves the blocks read so far in Out.
 */
#include "readout/QKBlockReader.h"

TQKBlockReader::TQKBlockReader(TQKMemoryReadoutHost& Host, quint16 CompType, quint8 Code)
    : Host(Host), CompType(CompType), Code(Code)
{
}

bool TQKBlockReader::Read(quint32 Address, int Needed, QByteArray& Data, bool MayBeShort)
{
    Data.clear();
    if (!Host.DeviceConnected())
        return false;
    QByteArray P = WordToBE(CompType);
    P.append(char(Code));
    P.append(LongToBE(qint32(Address)));
    if (Host.SendCommand(P) != 1)
        return false;
    const QByteArray R = Host.LastReply();
    // Seven bytes precede the data; the length tests come first so the echo is read only from a
    // reply that holds it.
    if ((!MayBeShort && R.size() < DataPos - 1 + Needed) || R.size() < DataPos - 1 ||
        quint32(GetLongBE(R, 4)) != Address)
        return false;
    Data = R.mid(DataPos - 1, Needed);
    return true;
}

TQKBlockReader::TRangeResult TQKBlockReader::ReadRange(quint32 Address, quint32 Count, int BlockSize,
                                                       QByteArray& Out, bool ShortBlocks)
{
    if (BlockSize <= 0)
        return TRangeResult::Failed;
    // Rounds up: 10 bytes in blocks of 4 give 3 blocks, of 4, 4 and 2 bytes.
    const qint64 Blocks = (qint64(Count) + BlockSize - 1) / BlockSize;
    // The count comes from the instrument: room for the first blocks only,
    // the rest grows with what the instrument actually sends.
    Out.reserve(Out.size() + qsizetype(qMin<quint32>(Count, MaxReserve)));
    for (qint64 i = 0; i < Blocks; ++i) {
        const int Needed = int(qMin<qint64>(BlockSize, qint64(Count) - i * BlockSize));
        QByteArray Block;
        if (!Read(Address + quint32(i * BlockSize), Needed, Block, ShortBlocks))
            return TRangeResult::Failed;
        Out.append(Block);
        Host.Progress(int(i + 1), int(Blocks));
        Host.ProcessMessages();
        if (Host.Cancelled())
            return TRangeResult::Cancelled;
    }
    return TRangeResult::Done;
}
