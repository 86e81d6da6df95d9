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
    for (int RowSize :
         {TProtocolRowSize<P140Row>::Row, TProtocolRowSize<P155Row>::Row, TProtocolRowSize<P156Row>::Row}) {
        const TProtocolFileContents C = QKProtocolFile::Parse(Bytes, RowSize, Config);
        if (C.Sound && QKProtocolFile::Compose(C.Head, C.Rows) != Bytes)
            std::abort();
        for (const QByteArray& R : C.Rows) {
            if (RowSize == TProtocolRowSize<P140Row>::Row)
                Sum += DecodeP140Row(R).Person.size();
            else if (RowSize == TProtocolRowSize<P155Row>::Row)
                Sum += DecodeP155Row(R).Line5.size();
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
