#pragma once
// Adds the records of an instrument's protocol memory that the rows do not
// hold yet. The instrument's records are numbered from its last clearing;
// the rows hold every record ever read, so the instrument's first record is
// looked for among the rows to learn how many of its records are known.

#include "protocols/QKProtocolRows.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

namespace QKProtocolMerge {
inline constexpr int BlockBytes = 128;
// Reading ends after this offset even when the memory holds more.
inline constexpr quint32 LastOffset = 32000;

// One block of 128 record bytes at a byte offset; false when the read failed.
using TBlockRead = std::function<bool(quint32 Offset, QByteArray& Records)>;

inline std::optional<P140Row> Decode(const QByteArray& R, const P140Row*)
{
    return StringToP140Row(R);
}
inline std::optional<P155Row> Decode(const QByteArray& R, const P155Row*)
{
    return StringToP155Row(R);
}
inline std::optional<P156Row> Decode(const QByteArray& R, const P156Row*)
{
    return StringToP156Row(R);
}
} // namespace QKProtocolMerge

template <class Row> class TProtocolMerge
{
  public:
    QList<Row> Rows;      // oldest first
    int MemRecords = 0;   // the instrument's records already in Rows
    bool Complete = true; // the last reading ended at the memory's end, not on a failure

    explicit TProtocolMerge(QKProtocolMerge::TBlockRead Read) : Read(std::move(Read)) {}

    // Reads from Offset to the first empty block end; appends every record
    // that is not empty.
    void GetFilesFromMem(quint32 Offset)
    {
        MemRecords = int(Offset / TProtocolRowSize<Row>::Record);
        Complete = false;
        while (true) {
            QByteArray B;
            if (!Read(Offset, B) || B.size() < QKProtocolMerge::BlockBytes)
                return;
            QByteArray Last;
            for (int P = 0; P + TProtocolRowSize<Row>::Record <= QKProtocolMerge::BlockBytes;
                 P += TProtocolRowSize<Row>::Record) {
                Last = B.mid(P, TProtocolRowSize<Row>::Record);
                if (IsEmptyRecord(Last))
                    continue;
                if (const std::optional<Row> R = QKProtocolMerge::Decode(Last, static_cast<Row*>(nullptr))) {
                    Rows.append(*R);
                    ++MemRecords;
                }
            }
            Offset += QKProtocolMerge::BlockBytes;
            if (IsEmptyRecord(Last) || Offset > QKProtocolMerge::LastOffset)
                break;
        }
        Complete = true;
    }

    // Matches the instrument's first record against the rows and reads what
    // follows the known records.
    void GetAllFilesFromMem()
    {
        QByteArray B;
        if (!Read(0, B) || B.size() < QKProtocolMerge::BlockBytes) {
            Complete = false;
            return;
        }
        Complete = true;
        const QByteArray First = B.left(TProtocolRowSize<Row>::Record);
        if (IsEmptyRecord(First))
            return;
        const std::optional<Row> R = QKProtocolMerge::Decode(First, static_cast<Row*>(nullptr));
        if (!R) {
            Complete = false;
            return;
        }
        const int P = FindRow(*R);
        // Found as row P (1 = oldest): the rows P .. Count are the
        // instrument's first records; unknown: every record is new.
        GetFilesFromMem(P > 0 ? quint32(Rows.size() - P + 1) * TProtocolRowSize<Row>::Record : 0);
    }

    // Row number (1 = oldest) equal to R in the compared fields, 0 when none.
    int FindRow(const Row& R) const
    {
        for (int i = 0; i < Rows.size(); ++i)
            if (SameRecord(Rows[i], R))
                return i + 1;
        return 0;
    }

  private:
    QKProtocolMerge::TBlockRead Read;
};
