#pragma once
// The files of a data memory: a chain of headers, each beginning with the
// address of the next file (0 for the last) and the file's start time.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct MemDirEntry
{
    TDateTime StartTime = 0;
    quint32 Address = 0;
    quint32 Size = 0;
    bool Saved = false;
};

struct TQKMemoryDirectory
{
    QList<MemDirEntry> Entries;
    bool ReadFailed = false;
    // Why the chain is not to be trusted (empty when it is sound).
    QString Inconsistency;
    // The walk ended before the last file: the memory may hold files that are not listed.
    bool Incomplete = false;
};

namespace QKMemoryDirectory {
// The first 11 bytes of the file header at an address; false when unreadable.
using THeaderRead = std::function<bool(quint32 Address, QByteArray& Header)>;

// Walks the chain from address 0. LastMayPointAtUsed: the last file's pointer
// may also equal Used, and a first pointer beyond MemorySize ends the walk
// without a word (memory 146). Otherwise a pointer that does not move forward
// or points beyond MemorySize ends the walk as an inconsistent memory; every
// walk ends because each step must move forward.
TQKMemoryDirectory Walk(quint32 Used, quint32 MemorySize, bool LastMayPointAtUsed, const THeaderRead& Read,
                        const std::function<bool(const QString&)>& Saved);

// "yyyy-mm-dd_hh-nn-ss"
QString TimeText(TDateTime T);
} // namespace QKMemoryDirectory
