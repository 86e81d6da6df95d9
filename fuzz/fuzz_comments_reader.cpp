// Any bytes as a comments file: walking its records and making their menu
// texts must never crash or read out of bounds.
#include "files/QKCommentsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    bool complete = false;
    qint64 end = 0;
    const auto records = TQKCommentsFile::ReadRecords(bytes, &complete, &end);
    qint64 sum = end;
    for (const TQKCommentRecordData& r : records)
        sum += TQKCommentsFile::CommentMenuText(r.Text).size() + r.Kind + r.Length;
    return sum == -1 ? 1 : 0;
}
