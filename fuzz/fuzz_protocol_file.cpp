// Any bytes as a protocol file of each row size: splitting it into header,
// configuration and rows, and decoding every row, must never crash or read
// out of bounds; a file judged sound must compose back to the same bytes.
#include "protocols/QKProtocolFile.h"
#include "protocols/QKProtocolRows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    // The first bytes after the header, taken as the device's configuration.
    const QByteArray Config = Bytes.mid(14, Size > 20 ? Bytes[14] & 0x3F : 0);
    qint64 Sum = 0;
    for (int RowSize : {P140Row::RowSize, P155Row::RowSize, P156Row::RowSize}) {
        const TProtocolFileContents C = QKProtocolFile::Parse(Bytes, RowSize, Config);
        if (C.Sound && QKProtocolFile::Compose(C.Head, C.Rows) != Bytes)
            std::abort();
        for (const QByteArray& R : C.Rows) {
            if (RowSize == P140Row::RowSize)
                Sum += DecodeP140Row(R).Texts.Person.size();
            else if (RowSize == P155Row::RowSize)
                Sum += DecodeP155Row(R).Texts.Lines[4].size();
            else
                Sum += DecodeP156Row(R).Mode;
        }
    }
    // The instrument's records from the same bytes.
    Sum += StringToP140Row(Bytes).Mode + StringToP155Row(Bytes).Filling;
    if (const auto R = StringToP156Row(Bytes))
        Sum += R->State;
    return Sum == -1 ? 1 : 0;
}
