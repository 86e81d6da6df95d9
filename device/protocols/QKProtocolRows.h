#pragma once
// The sampler protocol records (140, 155, 156) as the instrument sends them
// and as rows of fixed size, the unit of the protocol dialogs' lists and of
// the protocol files. Rows are packed little-endian, field by field; their
// six texts (the Addon Data) follow the numbers.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <type_traits>

// The rows themselves are the ones the protocol reports print.
#include "report/QKProtocolRows.h"

// The Addon Data of one record: who ran the mission and five lines of text,
// each stored as a length byte and up to 70 single-byte (Latin-1)
// characters, as other installations read them.
namespace QKProtocolText {
inline constexpr int MaxBytes = 70;
// Whether a character has a single-byte form in the file.
inline bool Storable(QChar C)
{
    return C.unicode() <= 0xFF;
}
bool Storable(const QString& T);
inline constexpr int StoredBytes = 6 * (MaxBytes + 1); // 426
bool IsEmpty(const TQKProtocolText& T);
// Line N (1..5) of the text.
QString& Line(TQKProtocolText& T, int N);
const QString& Line(const TQKProtocolText& T, int N);
} // namespace QKProtocolText

// The first MaxBytes characters of T in Latin-1; a character without a
// single-byte form (the edits refuse those) becomes "?".
QByteArray EncodeProtocolText(const QString& T);
// A length byte above MaxBytes is read as MaxBytes; UTF-8 texts of earlier
// files are read as such, any other as Latin-1.
QString DecodeProtocolText(const QByteArray& Stored);

// Sizes of the instrument's records and of the stored rows.
template <class Row> struct TProtocolRowSize;
template <> struct TProtocolRowSize<P140Row>
{
    static constexpr int Record = 32, Row = 464;
};
template <> struct TProtocolRowSize<P155Row>
{
    static constexpr int Record = 64, Row = 505;
};
template <> struct TProtocolRowSize<P156Row>
{
    static constexpr int Record = 64, Row = 520;
    // Shorter records give no row.
    static constexpr int MinRecordBytes = 53;
};

// The stored row size of the protocol memory MemoryType (140, 155, 156); 0 for another type.
int StoredRowSize(quint16 MemoryType);

// Decoders of the instrument's records (a short record reads its missing
// positions as 0).
P140Row StringToP140Row(const QByteArray& Record);
P155Row StringToP155Row(const QByteArray& Record);
std::optional<P156Row> StringToP156Row(const QByteArray& Record);

// The row as stored in a protocol file, exactly RowSize bytes.
QByteArray EncodeRow(const P140Row& R);
QByteArray EncodeRow(const P155Row& R);
QByteArray EncodeRow(const P156Row& R);
// Bytes of at least RowSize; the rest is ignored.
P140Row DecodeP140Row(const QByteArray& B);
P155Row DecodeP155Row(const QByteArray& B);
P156Row DecodeP156Row(const QByteArray& B);
// The decoder of the stored row of type Row.
template <class Row> Row DecodeStoredRow(const QByteArray& B)
{
    if constexpr (std::is_same_v<Row, P140Row>)
        return DecodeP140Row(B);
    else if constexpr (std::is_same_v<Row, P155Row>)
        return DecodeP155Row(B);
    else
        return DecodeP156Row(B);
}

// The fields the merge compares: every number and byte, never the texts
// (bit for bit, so a NaN still matches itself).
template <class Row> bool SameRecord(const Row& A, const Row& B)
{
    const int N = TProtocolRowSize<Row>::Row - QKProtocolText::StoredBytes;
    return EncodeRow(A).left(N) == EncodeRow(B).left(N);
}

// A record of only zero bytes is an empty memory slot.
bool IsEmptyRecord(const QByteArray& Record);
