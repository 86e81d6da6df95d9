#pragma once
// The sampler protocol records (140, 155, 156) as the instrument sends them
// and as rows of fixed size, the unit of the protocol dialogs' lists and of
// the protocol files. Rows are packed little-endian, field by field; their
// six texts (the Addon Data) follow the numbers.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The Addon Data of one record: who ran the mission and five lines of text.
struct TProtocolTexts
{
    static constexpr int MaxBytes = 70;
    static constexpr int StoredBytes = 5 * (MaxBytes + 1) + MaxBytes + 1; // 426

    QString Person;
    std::array<QString, 5> Lines;

    bool IsEmpty() const;
    bool operator==(const TProtocolTexts&) const = default;
};

// Cuts T to MaxBytes after encoding, never inside a character.
QByteArray EncodeProtocolText(const QString& T);
// A length byte above MaxBytes is read as MaxBytes.
QString DecodeProtocolText(const QByteArray& Stored);

struct P140Row
{
    static constexpr int RecordSize = 32;
    static constexpr int RowSize = 464;

    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    float AirPressure = 0;
    float ZeroOffset = 0;
    float StartDepth = 0;
    float EndDepth = 0;
    float MaxDepth = 0;
    quint8 Flags = 0;
    quint8 Mode = 0;
    TProtocolTexts Texts;
};

struct P155Row
{
    static constexpr int RecordSize = 64;
    static constexpr int RowSize = 505;

    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    float AirPressure = 0;
    float ZeroOffset = 0;
    float StartDepth = 0;
    float EndDepth = 0;
    float MaxDepth = 0;
    quint8 Flags = 0;
    quint8 Mode = 0;
    float StartDepthActual = 0;
    float EndDepthActual = 0;
    TDateTime StartTimeNominal = 0;
    TDateTime StartTimeActual = 0;
    TDateTime RuntimeNominal = 0;
    TDateTime RuntimeActual = 0;
    quint8 Filling = 0;
    TProtocolTexts Texts;
};

struct P156Row
{
    static constexpr int RecordSize = 64;
    static constexpr int RowSize = 520;
    // Shorter records give no row.
    static constexpr int MinRecordBytes = 53;

    TDateTime Date = 0;
    TDateTime ProgStart = 0;
    TDateTime ProgEnd = 0;
    float InjectionRatio = 0;
    float UnnamedSingle = 0;
    float FlushStartPressure = 0;
    TDateTime FlushStartTimeNominal = 0;
    TDateTime FlushStartTimeActual = 0;
    float FlushEndPressure = 0;
    TDateTime FlushEndTime = 0;
    float InjectionPressureNominal = 0;
    float InjectionPressureActual = 0;
    TDateTime InjectionTimeNominal = 0;
    TDateTime InjectionTimeActual = 0;
    float MaxPressure = 0;
    quint8 State = 0;
    quint8 Mode = 0;
    TProtocolTexts Texts;
};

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

// The fields the merge compares: every number and byte, never the texts
// (bit for bit, so a NaN still matches itself).
template <class Row> bool SameRecord(const Row& A, const Row& B)
{
    const int N = Row::RowSize - TProtocolTexts::StoredBytes;
    return EncodeRow(A).left(N) == EncodeRow(B).left(N);
}

// A record of only zero bytes is an empty memory slot.
bool IsEmptyRecord(const QByteArray& Record);
