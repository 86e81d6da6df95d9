// Protocol files and the merge of an instrument's protocol memory with the
// rows read before: which records are new, where reading stops, and a file
// that is found again after reopening, or refused when it is damaged.

#include "protocols/QKProtocolFile.h"
#include "protocols/QKProtocolMerge.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A distinct non-empty 140 record: its start time says which one it is.
QByteArray Record(int K)
{
    // Two values of K give different records, and none is all zeros because the day byte is at
    // least 1. K = 61, for example, sets seconds to 1 and day to 2.
    QByteArray R(32, '\0');
    R[0] = char(K % 60);     // seconds, as a plain byte is good enough here
    R[3] = char(1 + K / 60); // day
    R[4] = 1;                // month
    R[5] = 0x26;
    R[6] = 0x20;
    // The last byte decodes into Mode, from which Ids() recovers K. This works for K up to 255.
    R[31] = char(K);
    return R;
}

QByteArray Memory(std::initializer_list<int> Ks)
{
    // Four records fill one 128-byte block, so a fifth one starts at offset 128 and needs a second
    // read.
    QByteArray M;
    for (int K : Ks)
        M += Record(K);
    return M;
}

std::vector<int> Ids(const QList<P140Row>& Rows)
{
    std::vector<int> R;
    for (const P140Row& Row : Rows)
        R.push_back(Row.Mode);
    return R;
}

struct TMergeCase
{
    const char* Name;
    std::vector<int> Rows; // records already in the file
    QByteArray Memory;
    int FailAt; // offset whose read fails, -1 for none
    std::vector<int> Expected;
    // Counts records in the instrument, not rows: {9, 1, 2} merged with a memory of {1, 2, 3}
    // gives four rows but a count of 3.
    int MemRecords;
    bool Complete;
};

TEST(ProtocolMerge, AddsOnlyTheRecordsTheRowsDoNotHold)
{
    // The instrument's first record decides where the merge starts. With rows {9, 1, 2} and memory
    // {1, 2, 3} it is found at the second row, so 1 and 2 are already known and only 3 is added.
    // With rows {1, 2} and memory {7, 8} it is not found at all, so everything in the memory is
    // appended.
    const TMergeCase Cases[] = {
        {"an empty file takes every record", {}, Memory({1, 2, 3}), -1, {1, 2, 3}, 3, true},
        {"the first record found further down", {9, 1, 2}, Memory({1, 2, 3}), -1, {9, 1, 2, 3}, 3, true},
        {"the first record equals the oldest row", {1}, Memory({1, 2, 3}), -1, {1, 2, 3}, 3, true},
        {"a cleared memory starts a new sequence", {1, 2}, Memory({7, 8}), -1, {1, 2, 7, 8}, 2, true},
        {"an empty memory adds nothing", {1, 2}, QByteArray(), -1, {1, 2}, 0, true},
        {"records of a second block", {}, Memory({1, 2, 3, 4, 5, 6}), -1, {1, 2, 3, 4, 5, 6}, 6, true},
        {"a failed read keeps what was read", {}, Memory({1, 2, 3, 4, 5, 6}), 128, {1, 2, 3, 4}, 4, false},
        {"a failed first read adds nothing", {1}, Memory({1, 2}), 0, {1}, 0, false},
    };
    for (const TMergeCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TProtocolMerge<P140Row> M([&](quint32 Offset, QByteArray& B) {
            if (int(Offset) == C.FailAt)
                return false;
            // Past the end of the memory mid() returns nothing, and the padding turns that into
            // zero records. Six records therefore arrive as a full block and then one with 64
            // bytes of data and 64 zeros, which ends the reading. Without the padding the reply
            // would be short and count as a failed read.
            B = C.Memory.mid(Offset, 128);
            B.append(QByteArray(128 - B.size(), '\0'));
            return true;
        });
        // The earlier rows pass through the same decoder as the instrument's records, so equal
        // bytes give equal rows.
        for (int K : C.Rows)
            M.Rows.append(StringToP140Row(Record(K)));
        M.GetAllFilesFromMem();
        EXPECT_EQ(Ids(M.Rows), C.Expected);
        EXPECT_EQ(M.MemRecords, C.MemRecords);
        EXPECT_EQ(M.Complete, C.Complete);
    }
}

TEST(ProtocolMerge, ReadingStopsAfterTheLastOffsetAndOnShortReplies)
{
    std::vector<quint32> Offsets;
    // Every reply is full and has no empty record, so only the offset limit can end this reading.
    TProtocolMerge<P140Row> Full([&](quint32 Offset, QByteArray& B) {
        Offsets.push_back(Offset);
        B = Memory({1, 2, 3, 4});
        return true;
    });
    Full.GetFilesFromMem(0);
    EXPECT_EQ(Offsets.back(), 32000u);
    // Offset 32000 itself is still read, which makes 251 blocks and 1004 rows. The same four
    // records come back each time, so this also shows that GetFilesFromMem() appends without
    // looking for duplicates.
    EXPECT_EQ(Full.Rows.size(), (32000 / 128 + 1) * 4);
    EXPECT_TRUE(Full.Complete);

    // The callback reports success here, so the merge has to check the length of the reply itself.
    TProtocolMerge<P140Row> Short([](quint32, QByteArray& B) {
        B = Memory({1, 2, 3});
        return true;
    });
    Short.GetAllFilesFromMem();
    EXPECT_TRUE(Short.Rows.isEmpty()) << "a reply of 96 record bytes is a failed read";
    EXPECT_FALSE(Short.Complete);
}

TEST(ProtocolMerge, OffsetsBeyondSixteenBitsAreAskedAsTheyAre)
{
    // A file of 1100 rows whose oldest is the instrument's first record: the
    // reading goes on after them, at 1100 x 32 bytes.
    std::vector<quint32> Offsets;
    TProtocolMerge<P140Row> M([&](quint32 Offset, QByteArray& B) {
        Offsets.push_back(Offset);
        B = Offset == 0 ? Memory({1}) : QByteArray();
        B.append(QByteArray(128 - B.size(), '\0'));
        return true;
    });
    // Only the oldest row equals the instrument's first record; the other 1099 are copies of
    // record 2, so the match is unambiguous.
    for (int K = 0; K < 1100; ++K)
        M.Rows.append(StringToP140Row(Record(K == 0 ? 1 : 2)));
    M.GetAllFilesFromMem();
    // 1100 x 32 is 35200, above 32767, so an offset squeezed into a signed 16-bit number would
    // turn negative and fail here. The second reply is all zeros and adds no row.
    EXPECT_EQ(Offsets, (std::vector<quint32>{0, 1100 * 32}));
    EXPECT_EQ(M.MemRecords, 1100);
    EXPECT_EQ(M.Rows.size(), 1100);
}

class ProtocolFile : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    // Two configuration records, each a 01 byte, a length byte and that many bytes of content, 11
    // bytes in total. The strings are split because a hex escape swallows all hex digits after it:
    // "\x05ABCDE" would be read as a single escape.
    const QByteArray Config = QByteArray("\x01\x05") + "ABCDE" + QByteArray("\x01\x02") + "FG";
    const TProtocolFileIdentity Id{12, 4711, false};
    QString Name() const { return QKProtocolFile::FileName(Dir.path() + "/", "ZOV", 4711); }
    QList<QByteArray> Rows(std::initializer_list<int> Ks)
    {
        QList<QByteArray> R;
        for (int K : Ks)
            R.append(EncodeRow(StringToP140Row(Record(K))));
        return R;
    }
};

TEST_F(ProtocolFile, IsCreatedWithItsHeaderAndConfigurationAndReadsBackItsRows)
{
    EXPECT_EQ(Name(), Dir.path() + "/ZOV_4711.qkp");
    EXPECT_TRUE(QKProtocolFile::FileName("", "ZOV", 1).isEmpty()) << "no file without a log folder";
    // The serial number 4711 is 0x1267 and appears as 12 67, followed by 00 for the false flag.
    EXPECT_EQ(QKProtocolFile::Header(Id).toHex(' '), "01 0c 00 00 00 30 12 99 18 00 0c 12 67 00");
    const QList<QByteArray> Written = Rows({1, 2, 3});
    ASSERT_TRUE(
        QKProtocolFile::Save(Name(), QKProtocolFile::Compose(QKProtocolFile::Header(Id) + Config, Written))
            .isEmpty());
    EXPECT_EQ(QFileInfo(Name()).size(), 14 + Config.size() + 3 * 464);

    const TProtocolFileContents C = QKProtocolFile::Load(Name(), TProtocolRowSize<P140Row>::Row, Config);
    EXPECT_TRUE(C.Exists);
    EXPECT_TRUE(C.Sound);
    // Head covers the header and the configuration together, so a file can be composed again from
    // Head and Rows.
    EXPECT_EQ(C.Head, QKProtocolFile::Header(Id) + Config);
    EXPECT_EQ(C.Rows, Written);
    EXPECT_FALSE(QKProtocolFile::Load(Dir.path() + "/none.qkp", 464, Config).Exists);
}

TEST_F(ProtocolFile, RowsAreFoundAfterTheFilesOwnConfigurationEvenWhenTheDeviceChanged)
{
    const QList<QByteArray> Written = Rows({1, 2});
    const QByteArray File = QKProtocolFile::Compose(QKProtocolFile::Header(Id) + Config, Written);
    // The device's present configuration is missing, shorter or twice as long as the one in the
    // file. None of these may shift the place where the rows begin.
    for (const QByteArray& Current : {QByteArray(), QByteArray("\x01\x01Z", 3), Config + Config}) {
        const TProtocolFileContents C = QKProtocolFile::Parse(File, TProtocolRowSize<P140Row>::Row, Current);
        EXPECT_TRUE(C.Sound);
        EXPECT_EQ(C.Rows, Written);
    }
    // A row whose first byte looks like a configuration record.
    QList<QByteArray> Tricky = Rows({1});
    // The row now starts like a configuration record with three bytes of content. Skipping it as
    // one would take 5 bytes and leave 459, which is no whole row of 464. No current configuration
    // is passed that could settle the boundary.
    Tricky[0][0] = 1;
    Tricky[0][1] = 3;
    const TProtocolFileContents T =
        QKProtocolFile::Parse(QKProtocolFile::Compose(QKProtocolFile::Header(Id) + Config, Tricky),
                              TProtocolRowSize<P140Row>::Row, {});
    EXPECT_EQ(T.Rows, Tricky);
}

TEST_F(ProtocolFile, ADamagedFileIsReportedAndNotMarkedForRewriting)
{
    const QByteArray Good = QKProtocolFile::Compose(QKProtocolFile::Header(Id) + Config, Rows({1, 2}));
    // Three bytes after the second row cannot be a row, so the file is unsound although both rows
    // before them are readable.
    const TProtocolFileContents Part =
        QKProtocolFile::Parse(Good + "xyz", TProtocolRowSize<P140Row>::Row, Config);
    EXPECT_FALSE(Part.Sound);
    EXPECT_FALSE(Part.Message.isEmpty());
    EXPECT_EQ(Part.Rows.size(), 2) << "the whole rows are still shown";
    // Rows of the instrument's other protocol memory are never listed as this one's.
    const TProtocolFileContents Other = QKProtocolFile::Parse(
        QKProtocolFile::Header(Id) + Config + QByteArray(25 * TProtocolRowSize<P155Row>::Row, '\x07'),
        TProtocolRowSize<P140Row>::Row, Config);
    EXPECT_FALSE(Other.Sound);
    EXPECT_TRUE(Other.Rows.isEmpty());
    EXPECT_TRUE(Other.Message.contains("another protocol memory")) << Other.Message.toStdString();
    // All three inputs are shorter than the 14-byte header: nothing, two bytes with a wrong first
    // byte, and a header cut after five.
    for (const QByteArray& Bad : {QByteArray(), QByteArray("\x02\x0c"), Good.left(5)}) {
        const TProtocolFileContents C = QKProtocolFile::Parse(Bad, TProtocolRowSize<P140Row>::Row, Config);
        EXPECT_FALSE(C.Sound);
        EXPECT_TRUE(C.Rows.isEmpty());
    }
}

} // namespace
