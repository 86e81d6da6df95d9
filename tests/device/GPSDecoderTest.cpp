// NMEA input as receivers send it: RMC sentences of several talkers, split
// writes, status V, bad checksums, and noise without line ends.

#include "gps/QKGPSDecoder.h"
#include "gps/QKGPSTrackFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "$" + Body + "*" + checksum + CR LF.
QByteArray Sentence(const QByteArray& Body)
{
    return NMEASentence(Body);
}

QByteArray Rmc(const char* Talker, const char* Time, const char* Status, const char* Date = "141226",
               const char* Lat = "5410.3012", const char* Lon = "01108.7654")
{
    return Sentence(QByteArray(Talker) + "RMC," + Time + "," + Status + "," + Lat + ",N," + Lon +
                    ",E,0.5,54.7," + Date + ",,,A");
}

TDateTime Utc(int Y, int Mo, int D, int H, int Mi, int S)
{
    return EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, 0);
}

} // namespace

TEST(GPSDecoder, DecodesRmcOfAnyTalkerIntoTheRing)
{
    TQKGPSDecoder D;
    D.Now = [] { return Utc(2026, 12, 14, 13, 5, 4); };
    D.FeedNMEA(Rmc("GP", "130502.00", "A") +
               Sentence("GPGGA,130502,5410.30,N,01108.76,E,1,08,0.9,5.0,M,,,,") + Rmc("GN", "130503", "A"));
    ASSERT_EQ(D.WriteIndex(), 2);
    const TGPSFix& F = D.RingAt(0);
    EXPECT_EQ(F.Latitude, (std::array<quint8, 5>{54, 10, 30, 12, 'N'}));
    EXPECT_EQ(F.Longitude, (std::array<quint8, 5>{11, 8, 76, 54, 'E'}));
    EXPECT_DOUBLE_EQ(F.UTC, Utc(2026, 12, 14, 13, 5, 2));
    EXPECT_DOUBLE_EQ(D.RingAt(1).UTC, Utc(2026, 12, 14, 13, 5, 3));
    EXPECT_NEAR(D.GetTimeOffset(), 1.0 / 86400, 1e-9);
}

TEST(GPSDecoder, RefusesWhatIsNotAValidFix)
{
    struct TCase
    {
        const char* Name;
        QByteArray Input;
    } Cases[] = {
        {"status V", Rmc("GP", "130502", "V")},
        {"wrong checksum", QByteArray(Rmc("GP", "130502", "A")).replace("5410", "5411")},
        {"no checksum", "$GPRMC,130502,A,5410.30,N,01108.76,E,0,0,141226\r\n"},
        {"impossible date", Rmc("GP", "130502", "A", "311326")},
        {"impossible time", Rmc("GP", "250502", "A")},
        {"empty fields", Sentence("GPRMC,,A,,,,,,,,")},
    };
    for (const TCase& C : Cases) {
        TQKGPSDecoder D;
        D.FeedNMEA(C.Input);
        EXPECT_EQ(D.WriteIndex(), 0) << C.Name;
    }
}

TEST(GPSDecoder, SplitWritesBareLineFeedsAndThreeDecimals)
{
    TQKGPSDecoder D;
    const QByteArray S = Rmc("GP", "130502", "A", "141226", "5410.301");
    // Byte by byte, with noise before the first "$".
    for (char C : QByteArray("garbage") + S)
        D.FeedNMEA(QByteArray(1, C));
    ASSERT_EQ(D.WriteIndex(), 1);
    EXPECT_EQ(D.RingAt(0).Latitude[3], 0); // a single third decimal gives 0
    // A bare LF ends a sentence too.
    QByteArray Lf = Rmc("GP", "130503", "A");
    Lf.replace("\r\n", "\n");
    D.FeedNMEA(Lf);
    EXPECT_EQ(D.WriteIndex(), 2);
}

TEST(GPSDecoder, TheCarryStaysBoundedWithoutLineEnds)
{
    TQKGPSDecoder D;
    QByteArray Noise;
    for (int I = 0; I < 100000; ++I)
        Noise += (I % 97 == 0) ? '$' : char('A' + I % 26);
    for (int I = 0; I < 20; ++I)
        D.FeedNMEA(Noise);
    EXPECT_LE(D.Carry().size(), TQKGPSDecoder::MaxSentence);
    // The next good sentence still decodes.
    D.FeedNMEA("\r\n" + Rmc("GP", "130502", "A"));
    EXPECT_EQ(D.WriteIndex(), 1);
}

TEST(GPSDecoder, ReceptionStateFollowsTheSentences)
{
    TQKGPSDecoder D;
    std::vector<int> States;
    D.OnStateChange = [&](TQKGPSDecoder* S) { States.push_back(S->State()); };
    D.SetState(1);
    D.FeedNMEA(Rmc("GP", "130502", "V"));
    D.Tick(); // 3: RMC without a fix
    D.FeedNMEA(Rmc("GP", "130503", "A"));
    D.Tick(); // 4
    for (int I = 0; I < 7; ++I)
        D.Tick(); // no more sentences: back to 2 after six seconds
    EXPECT_EQ(States, (std::vector<int>{1, 3, 4, 2}));
}

TEST(GPSDecoder, LoggingWritesTheTrackFileInBatchesOfTen)
{
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath("Logfiles/GPS");
    TQKGPSDecoder D;
    D.StartLogging(Folder);
    for (int S = 0; S < 15; ++S)
        D.FeedNMEA(Rmc("GP", qPrintable(QStringLiteral("1305%1").arg(S, 2, 10, QLatin1Char('0'))), "A"));
    const QString File = Folder + "/UTC_20261214_130500.qkg";
    ASSERT_EQ(D.TrackFileName(), File);
    EXPECT_EQ(QFileInfo(File).size(), 11 * GPSFixSize); // the first, then ten more
    D.StopLogging();
    const std::vector<TGPSFix> Back = ReadTrackFile(File);
    ASSERT_EQ(Back.size(), 15u);
    EXPECT_DOUBLE_EQ(Back[14].UTC, Utc(2026, 12, 14, 13, 5, 14));
}

TEST(GPSDecoder, RingWrapKeepsTheOrderInTheTrackFile)
{
    QTemporaryDir Dir;
    TQKGPSDecoder D;
    auto Feed = [&D](int Second) {
        const int H = 10 + Second / 3600, M = Second / 60 % 60, S = Second % 60;
        D.FeedNMEA(Rmc("GP", qPrintable(QString::asprintf("%02d%02d%02d", H, M, S)), "A"));
    };
    for (int S = 0; S < TQKGPSDecoder::RingSize - 1; ++S)
        Feed(S);
    D.StartLogging(Dir.path());
    Feed(999); // stored at index 999, opens the file
    Feed(1000);
    const QString File = D.TrackFileName();
    EXPECT_EQ(QFileInfo(File).fileName(), "UTC_20261214_101639.qkg");
    D.StopLogging();
    const std::vector<TGPSFix> Back = ReadTrackFile(File);
    ASSERT_EQ(Back.size(), 2u);
    EXPECT_DOUBLE_EQ(Back[0].UTC, Utc(2026, 12, 14, 10, 16, 39));
    EXPECT_DOUBLE_EQ(Back[1].UTC, Utc(2026, 12, 14, 10, 16, 40));
}
