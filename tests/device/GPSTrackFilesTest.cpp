// Cutting a session's track out of the continuous track files, and reading it back.

#include "gps/QKGPSTrackFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TDateTime At(int H, int M, int S)
{
    return EncodeDate(2026, 12, 14) + EncodeTime(H, M, S, 0);
}

TGPSFix FixAt(TDateTime UTC, quint8 Tag = 1)
{
    TGPSFix F;
    F.Latitude = {54, 10, 30, Tag, 'N'};
    F.Longitude = {11, 8, 76, Tag, 'E'};
    F.UTC = UTC;
    return F;
}

void WriteRaw(const QString& Path, const std::vector<TGPSFix>& Fixes, int ExtraBytes = 0)
{
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    for (const TGPSFix& X : Fixes)
        F.write(EncodeGPSFix(X));
    F.write(QByteArray(ExtraBytes, '\x7f'));
}

} // namespace

TEST(GPSTrackFiles, RecordLayoutIsEighteenLittleEndianBytes)
{
    const QByteArray B = EncodeGPSFix(FixAt(1.5, 7));
    ASSERT_EQ(B.size(), GPSFixSize);
    EXPECT_EQ(B.left(10), QByteArray::fromHex("360a1e074e0b084c0745"));
    EXPECT_EQ(B.mid(10), QByteArray::fromHex("000000000000f83f")); // 1.5, little-endian
    const TGPSFix Back = DecodeGPSFix(B.constData());
    EXPECT_EQ(Back.Latitude, FixAt(1.5, 7).Latitude);
    EXPECT_DOUBLE_EQ(Back.UTC, 1.5);
}

TEST(GPSTrackFiles, ExtractCoversEverySecondOfTheSession)
{
    QTemporaryDir Dir;
    // Two continuous files: one started before the session, one during it;
    // a file with no time in its name and one cut inside a record.
    std::vector<TGPSFix> First, Second;
    for (int S = 50; S < 60; ++S)
        if (S != 55)
            First.push_back(FixAt(At(12, 0, S)));
    First.push_back(FixAt(At(12, 0, 59), 9)); // a second message in the same second
    for (int S = 0; S < 20; ++S)
        Second.push_back(FixAt(At(12, 1, S)));
    WriteRaw(Dir.filePath("UTC_20261214_115000.qkg"), {FixAt(At(11, 50, 0))});
    WriteRaw(Dir.filePath("UTC_20261214_120050.qkg"), First);
    WriteRaw(Dir.filePath("UTC_20261214_120100.qkg"), Second, 7);
    WriteRaw(Dir.filePath("UTC_notatime.qkg"), {FixAt(At(12, 0, 55))});

    TQKGPSDataList List;
    const QString Session = Dir.filePath("session.qkg");
    // 60 s session from 12:00:52 to 12:01:52; fixes stop at 12:01:19.
    ASSERT_TRUE(ExtractTrack(List, Dir.path(), Session, At(12, 0, 52), At(12, 1, 52)));
    ASSERT_EQ(List.Count(), 61);
    EXPECT_DOUBLE_EQ(List.At(0).UTC, At(12, 0, 52));
    EXPECT_TRUE(List.At(3).IsEmpty());    // 12:00:55 had no fix
    EXPECT_EQ(List.At(7).Latitude[3], 1); // the first message of 12:00:59
    EXPECT_DOUBLE_EQ(List.At(8).UTC, At(12, 1, 0));
    EXPECT_DOUBLE_EQ(List.At(27).UTC, At(12, 1, 19));
    EXPECT_TRUE(List.At(28).IsEmpty());
    EXPECT_TRUE(List.At(60).IsEmpty());
    EXPECT_EQ(QFileInfo(Session).size(), (7 + 20) * GPSFixSize);

    TQKGPSDataList Loaded;
    ASSERT_TRUE(LoadTrack(Loaded, Session, At(12, 0, 52), At(12, 1, 52)));
    ASSERT_EQ(Loaded.Count(), 61);
    EXPECT_TRUE(Loaded.At(0).IsEmpty()); // sample 0 is never read back
    for (int I = 1; I < 61; ++I)
        EXPECT_DOUBLE_EQ(Loaded.At(I).UTC, List.At(I).UTC) << I;
}

TEST(GPSTrackFiles, LoadOfAMissingOrForeignTrack)
{
    QTemporaryDir Dir;
    TQKGPSDataList List;
    List.Append(FixAt(1));
    EXPECT_FALSE(LoadTrack(List, Dir.filePath("none.qkg"), At(12, 0, 0), At(12, 1, 0)));
    EXPECT_EQ(List.Count(), 1); // unchanged
    WriteRaw(Dir.filePath("late.qkg"), {FixAt(At(13, 0, 0))});
    EXPECT_FALSE(LoadTrack(List, Dir.filePath("late.qkg"), At(12, 0, 0), At(12, 1, 0)));
    EXPECT_TRUE(List.At(1000).IsEmpty()); // beyond the list: no fix, no read past it
}
