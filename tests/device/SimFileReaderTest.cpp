/*
 * Checks how a simulator file is turned into a configuration: which records are read, how
 * positions and the record size come out, and which files are refused. The files are built in
 * memory by TSimFileBuilder, and the malformed ones are made from a good one by cutting it or
 * changing a byte. A load that succeeds leaves the message empty; a refused one sets it and must
 * leave the configuration passed in as it was.
 */
#include "SimTestFiles.h"

#include <gtest/gtest.h>

namespace {

// 106 pressure at 6 and 8, 110 at 10, 104 at 12: 7 data bytes
TSimFileBuilder ThreeChannels()
{
    // The channels follow each other without a gap: 106 has two words at 6 to 9, 110 one word at
    // 10 and 11, and 104 one byte at 12, which makes 4 + 2 + 1 = 7.
    return TSimFileBuilder(3, 517)
        .Comp(106, Bytes({6, 8}) + Single(1000.0f))
        .Comp(110, Bytes({10}) + Single(-2.0f) + Single(35.0f))
        .Comp(104, Bytes({12, 4}));
}

} // namespace

TEST(SimFileReader, TakesIdentityListAndPositions)
{
    TQKSimConfig C;
    QString Message;
    ASSERT_TRUE(LoadSimFile(ThreeChannels().Bytes(), C, Message)) << Message.toStdString();
    EXPECT_EQ(C.SimIdent, WordToBE(3) + WordToBE(517));
    EXPECT_EQ(C.SimAddress, WordToBE(3));
    EXPECT_EQ(C.SimDeviceType, 3);
    EXPECT_EQ(C.SimCompTypes, (QVector<quint16>{106, 110, 104}));
    EXPECT_EQ(C.SimCompList, WordToBE(106) + WordToBE(110) + WordToBE(104));
    EXPECT_EQ(C.SimRecordSize, 7);
    // The 4 is the second byte of the reply of 104, behind its position.
    EXPECT_EQ(C.TripCountMax, 4);
    ASSERT_EQ(C.Comps.size(), 3u);
    EXPECT_EQ(C.Comps[0].Pos1, 6);
    EXPECT_EQ(C.Comps[0].Pos2, 8);
    EXPECT_EQ(C.Comps[1].Pos1, 10);
    EXPECT_TRUE(Message.isEmpty());
}

TEST(SimFileReader, UnknownTypesAndMissingRepliesAddNoBytes)
{
    TQKSimConfig C;
    QString Message;
    const QByteArray F = TSimFileBuilder()
                             .Comp(199, Bytes({6, 7, 8}))
                             .Listed(111)
                             .Comp(109, Bytes({6}))
                             // a reply of a type that is not listed is ignored
                             .Reply(110, 1, Bytes({6}) + Single(0) + Single(1))
                             .Bytes();
    ASSERT_TRUE(LoadSimFile(F, C, Message)) << Message.toStdString();
    // Only 109 counts, with one byte. Its position 6 is valid just because neither the unknown 199
    // nor 111, which has no reply, takes up space before it.
    EXPECT_EQ(C.SimRecordSize, 1);
    EXPECT_FALSE(C.Comps[1].HasInfo);
}

TEST(SimFileReader, DataRecordsEndTheConfiguration)
{
    TQKSimConfig C;
    QString Message;
    // A record of kind 2 with five bytes: the data frame with address 1, code 19, status 0x80 and
    // battery byte 85.
    QByteArray Tail = Bytes({2, 5, 0, 1, 19, 0x80, 85});
    // a configuration-kind record after a data record is not read any more
    Tail += Bytes({1, 4, 0, 109, 1, 6});
    const QByteArray F = TSimFileBuilder().Listed(109).Tail(Tail).Bytes();
    ASSERT_TRUE(LoadSimFile(F, C, Message));
    // Had the late reply been read, 109 would have its position 6 and the size would be 1.
    EXPECT_EQ(C.SimRecordSize, 0);
}

TEST(SimFileReader, TakesTheFileCoefficientOf107And108Only)
{
    TQKSimConfig C;
    QString Message;
    const QByteArray F = TSimFileBuilder()
                             .Comp(107, Bytes({6, 7}))
                             .Reply(107, 5, Bytes({0}) + Single(2.5f))
                             .Comp(110, Bytes({9}) + Single(0) + Single(1))
                             .Reply(110, 5, Bytes({0}) + Single(9.0f))
                             .Bytes();
    ASSERT_TRUE(LoadSimFile(F, C, Message));
    // The reply with code 5 of 110 is well formed too, so a size of 1 shows that it was passed
    // over because of its type.
    EXPECT_EQ(C.FileCoefficients.size(), 1u);
    EXPECT_FLOAT_EQ(C.FileCoefficients[107], 2.5f);
}

TEST(SimFileReader, TwoHeaderFormsAreRead)
{
    // the online header form (length 19) puts the configuration at byte 22
    QByteArray F = ThreeChannels().Bytes();
    // Keeps the first 11 header bytes, then puts in 7 date bytes and one more: 11 + 7 + 1 = 19,
    // the new length. The short header is 14 bytes long, so its configuration starts at index 14.
    QByteArray Online = Bytes({1, 19}) + F.mid(2, 11) + DateTimeToBcd7(44000.5) + Bytes({1}) + F.mid(14);
    TQKSimConfig C;
    QString Message;
    ASSERT_TRUE(LoadSimFile(Online, C, Message)) << Message.toStdString();
    EXPECT_EQ(C.SimRecordSize, 7);
}

struct TMalformed
{
    const char* Name;
    QByteArray File;
};

class SimFileReaderRefuses : public ::testing::TestWithParam<TMalformed>
{
};

TEST_P(SimFileReaderRefuses, WithAMessageAndKeepsTheOldConfiguration)
{
    TQKSimConfig C;
    QString Message;
    // Loading a good file first gives C known values and leaves Message empty, so both checks
    // after the refusal show the effect of the malformed file alone.
    ASSERT_TRUE(LoadSimFile(ThreeChannels().Bytes(), C, Message));
    EXPECT_FALSE(LoadSimFile(GetParam().File, C, Message));
    EXPECT_FALSE(Message.isEmpty());
    EXPECT_EQ(C.SimDeviceType, 3);
    EXPECT_EQ(C.SimRecordSize, 7);
}

QByteArray Cut(const QByteArray& F, int Keep)
{
    return F.left(Keep);
}

QByteArray WithByte(QByteArray F, int Pos, int Value)
{
    // Pos counts from 1, as positions in the file do. F is a copy, so the caller's bytes stay
    // unchanged.
    F[Pos - 1] = static_cast<char>(Value);
    return F;
}

QByteArray ManyWideChannels()
{
    TSimFileBuilder B;
    // 63 pressure channels of 4 bytes: more than a data frame holds
    for (int K = 0; K < 63; ++K)
        B.Comp(106, Bytes({6, 8}) + Single(1));
    // 63 x 4 = 252 data bytes and the five fixed ones make 257, more than a one-byte length can
    // express.
    return B.Bytes();
}

// The position cases follow from the frame size. A single 110 makes a frame of 5 + 2 = 7 bytes, so
// its word at 7 would run to 8, and at 5 it would cover the battery byte. 107 makes a frame of 8,
// so a second item at 8 would end at 9. The names become test names and must be unique, with
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SimFileReaderRefuses,
    ::testing::Values(
        TMalformed{"Empty", QByteArray()},
        TMalformed{"NotAConfigKind", WithByte(ThreeChannels().Bytes(), 1, 2)},
        TMalformed{"OddHeaderLength", WithByte(ThreeChannels().Bytes(), 2, 13)},
        TMalformed{"HeaderOnly", Cut(ThreeChannels().Bytes(), 14)},
        TMalformed{"DeviceRecordCut", Cut(ThreeChannels().Bytes(), 20)},
        TMalformed{"OddComponentList",
                   TSimFileBuilder().Tail(QByteArray()).Bytes().left(14) + Bytes({1, 4, 0, 1, 1, 7})},
        TMalformed{"UnknownDeviceType", TSimFileBuilder(17).Bytes()},
        TMalformed{"RecordPastTheEnd", Cut(ThreeChannels().Bytes(), ThreeChannels().Bytes().size() - 1)},
        TMalformed{"InfoTooShort", TSimFileBuilder().Comp(116, Bytes({6, 8}) + Single(1)).Bytes()},
        TMalformed{"PositionOnTheBattery",
                   TSimFileBuilder().Comp(110, Bytes({5}) + Single(0) + Single(1)).Bytes()},
        TMalformed{"PositionPastTheFrame",
                   TSimFileBuilder().Comp(110, Bytes({7}) + Single(0) + Single(1)).Bytes()},
        TMalformed{"SecondItemPastTheFrame", TSimFileBuilder().Comp(107, Bytes({6, 8})).Bytes()},
        TMalformed{"TooManyDataBytes", ManyWideChannels()}),
    [](const ::testing::TestParamInfo<TMalformed>& I) { return std::string(I.param.Name); });

TEST(SimFileReader, MissingFileIsReportedNotLoaded)
{
    TQKSimConfig C;
    QString Message;
    EXPECT_FALSE(LoadSimFileFromPath("/nonexistent/none.qks", C, Message));
    EXPECT_FALSE(Message.isEmpty());
}

TEST(SimFileReader, TripCountMaxComesFromTheFirstRelease)
{
    TQKSimConfig C;
    QString Message;
    ASSERT_TRUE(
        LoadSimFile(TSimFileBuilder().Comp(104, Bytes({6, 4})).Comp(104, Bytes({7, 9})).Bytes(), C, Message));
    // The second 104 offers 9 but does not replace the 4; both still add their data byte, hence a
    // size of 2.
    EXPECT_EQ(C.TripCountMax, 4);
    EXPECT_EQ(C.SimRecordSize, 2);
}
