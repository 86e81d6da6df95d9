/*
 * Builds the list of stored files by following the header chain from address 0. Each header gives
 * the start time of its own file and the address of the next, so a file's size is known only from
 * its successor, or from the used count for the last one. Entries found before a failure stay in
 * the result.
 */
#include "readout/QKMemoryDirectory.h"

#include "files/QKLogNames.h"

namespace {

QString Inconsistent(quint32 From, quint32 Next)
{
    return QStringLiteral("The memory is inconsistent: the file at address %1 points to address %2.\r\n"
                          "Only the files before it are listed; the memory was not changed.")
        .arg(From)
        .arg(Next);
}

} // namespace

QString QKMemoryDirectory::TimeText(TDateTime T)
{
    return FormatDateTime(QKLogNames::StartTimeFormat, T);
}

TQKMemoryDirectory QKMemoryDirectory::Walk(quint32 Used, quint32 MemorySize, bool LastMayPointAtUsed,
                                           const THeaderRead& Read,
                                           const std::function<bool(const QString&)>& Saved)
{
    TQKMemoryDirectory D;
    if (Used == 0)
        return D;
    quint32 Prev = 0;
    QByteArray H;
    if (!Read(0, H)) {
        D.ReadFailed = true;
        D.Incomplete = true;
        return D;
    }
    while (true) {
        quint32 Next = quint32(GetLongBE(H, 1));
        bool Last = Next == 0;
        if (Last)
            Next = Used;
        // With 500 bytes used, a header at 0 pointing to 200 gives a file of 200 bytes; a 0 in the
        // header at 200 becomes 500 and gives 300.
        if (LastMayPointAtUsed && Next == Used)
            Last = true;
        if (Next <= Prev || Next > MemorySize) {
            D.Incomplete = true;
            if (!(LastMayPointAtUsed && Prev == 0 && Next > MemorySize))
                D.Inconsistency = Inconsistent(Prev, quint32(GetLongBE(H, 1)));
            break;
        }
        MemDirEntry E;
        E.StartTime = Bcd7ToDateTime(H, 5);
        E.Address = Prev;
        E.Size = Next - Prev;
        E.Saved = Saved && Saved(TimeText(E.StartTime));
        D.Entries.append(E);
        if (Last)
            break;
        if (!Read(Next, H)) {
            D.ReadFailed = true;
            D.Incomplete = true;
            break;
        }
        Prev = Next;
    }
    return D;
}
