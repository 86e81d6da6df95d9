#pragma once
// Block reads of the instrument's memories: one command per block with the
// byte address, 32-bit big-endian. A reply counts only when it echoes the
// address and holds the bytes asked for; the read stops once the connection
// is gone, so a missing reply is never replaced by the previous one.

#include "readout/QKMemoryReadoutHost.h"

#include <QByteArray>

class TQKBlockReader
{
  public:
    // Address of the reply's data (1-based), after the echoed address.
    static constexpr int DataPos = 8;
    static constexpr quint32 MaxReserve = quint32(4) << 20;

    TQKBlockReader(TQKMemoryReadoutHost& Host, quint16 CompType, quint8 Code);

    // Data gets the block's data bytes, cut to Needed. False on a failed
    // command, a lost connection, a wrong echo or a reply shorter than Needed
    // (unless MayBeShort: then what the reply holds, up to Needed).
    bool Read(quint32 Address, int Needed, QByteArray& Data, bool MayBeShort = false);

    enum class TRangeResult { Done, Cancelled, Failed };
    // Count bytes from Address in blocks of BlockSize (> 0), appended to Out;
    // progress per block, window messages between blocks. ShortBlocks: a
    // block the instrument answers with fewer bytes adds what it holds.
    TRangeResult ReadRange(quint32 Address, quint32 Count, int BlockSize, QByteArray& Out,
                           bool ShortBlocks = false);

  private:
    TQKMemoryReadoutHost& Host;
    quint16 CompType;
    quint8 Code;
};
