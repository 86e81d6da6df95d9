// Any bytes as a log or protocol file: opening, answering configuration
// queries and replaying must never crash or read out of bounds.
#include "files/QKLogReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const bool isLog = (Data[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(Data) + 1, qsizetype(Size - 1));
    TQKLogReader reader;
    if (!reader.OpenData(bytes, isLog))
        return 0;
    // Queries with the addresses the stored replies carry, and one that fits none.
    for (const QByteArray& reply : reader.ConfigReplies())
        reader.ReplayReply(reply.left(3));
    reader.ReplayReply(QByteArray("\xFF\xFF\x01", 3));
    qint64 sum = 0;
    const TQKReplayResult r = reader.ReplayLog(
        [&](QByteArrayView P, qint64 Offset) {
            for (char c : P)
                sum += quint8(c);
            sum += Offset;
        },
        [&](quint32 N) { sum += N; });
    return r.SampleCount() + sum == -1 ? 1 : 0;
}
