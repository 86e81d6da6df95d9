// The directory walk over a chain of file headers: sound chains list every
// file, and a chain that loops, goes backwards or leaves the memory ends the
// walk with a report instead of running on.

#include "readout/QKMemoryDirectory.h"

#include <gtest/gtest.h>
#include <map>

namespace {

const TDateTime T0 = EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0);

struct TWalkCase
{
    const char* Name;
    std::map<quint32, quint32> Next; // header address -> next-file pointer
    quint32 Used;
    bool LastMayPointAtUsed;
    std::vector<std::pair<quint32, quint32>> Files; // address, size
    bool Inconsistent;
};

TEST(MemoryDirectory, WalksSoundAndCorruptChains)
{
    const quint32 Size = 4096;
    const TWalkCase Cases[] = {
        {"three files, the last ends at the used bytes",
         {{0, 100}, {100, 300}, {300, 0}},
         350,
         false,
         {{0, 100}, {100, 200}, {300, 50}},
         false},
        {"one file", {{0, 0}}, 64, false, {{0, 64}}, false},
        {"the first pointer beyond the memory", {{0, 5000}}, 350, false, {}, true},
        {"a pointer to itself", {{0, 100}, {100, 100}}, 350, false, {{0, 100}}, true},
        {"a pointer backwards", {{0, 100}, {100, 300}, {300, 200}}, 350, false, {{0, 100}, {100, 200}}, true},
        {"used bytes below the last file", {{0, 100}, {100, 0}}, 80, false, {{0, 100}}, true},
        {"146: the last pointer may name the used bytes",
         {{0, 100}, {100, 350}},
         350,
         true,
         {{0, 100}, {100, 250}},
         false},
        {"146: a pointer beyond the memory is reported too",
         {{0, 100}, {100, 9000}},
         350,
         true,
         {{0, 100}},
         true},
    };
    for (const TWalkCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        int Reads = 0;
        const auto Read = [&](quint32 A, QByteArray& H) {
            ++Reads;
            const auto It = C.Next.find(A);
            if (It == C.Next.end())
                return false;
            H = LongToBE(qint32(It->second)) + DateTimeToBcd7(T0 + A);
            return true;
        };
        const TQKMemoryDirectory D = QKMemoryDirectory::Walk(C.Used, Size, C.LastMayPointAtUsed, Read,
                                                             [](const QString&) { return false; });
        std::vector<std::pair<quint32, quint32>> Files;
        for (const MemDirEntry& E : D.Entries)
            Files.emplace_back(E.Address, E.Size);
        EXPECT_EQ(Files, C.Files);
        EXPECT_EQ(!D.Inconsistency.isEmpty(), C.Inconsistent) << D.Inconsistency.toStdString();
        EXPECT_FALSE(D.ReadFailed);
        EXPECT_LE(Reads, int(C.Next.size()));
    }
}

TEST(MemoryDirectory, EntriesCarryTheirStartTimeAndSavedStateAndAFailedReadEndsTheWalk)
{
    const auto Read = [](quint32 A, QByteArray& H) {
        if (A == 200)
            return false;
        H = LongToBE(A == 0 ? 100 : 200) + DateTimeToBcd7(T0 + A);
        return true;
    };
    QStringList Asked;
    const TQKMemoryDirectory D = QKMemoryDirectory::Walk(300, 4096, false, Read, [&](const QString& T) {
        Asked << T;
        return Asked.size() == 1;
    });
    ASSERT_EQ(D.Entries.size(), 2);
    EXPECT_TRUE(D.ReadFailed);
    EXPECT_TRUE(D.Inconsistency.isEmpty());
    EXPECT_EQ(Asked, (QStringList{"2026-03-04_05-06-07", QKMemoryDirectory::TimeText(T0 + 100)}));
    EXPECT_TRUE(D.Entries[0].Saved);
    EXPECT_FALSE(D.Entries[1].Saved);
    EXPECT_DOUBLE_EQ(D.Entries[1].StartTime, T0 + 100);
}

TEST(MemoryDirectory, NothingIsReadWhenNoByteIsUsed)
{
    bool Asked = false;
    const TQKMemoryDirectory D =
        QKMemoryDirectory::Walk(0, 4096, false, [&](quint32, QByteArray&) { return Asked = true; }, {});
    EXPECT_TRUE(D.Entries.isEmpty());
    EXPECT_FALSE(Asked);
}

} // namespace
