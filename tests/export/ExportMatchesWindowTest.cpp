// Each shipped demo recorded through the Simulations menu of the real main
// window, with a comment typed in the session, a gap and a GPS track beside
// the log, and a stored moving average: the exporter's text files are, byte
// for byte, what the window's Export > Data and Export > Raw Data write for
// the opened log.

#include "ExportTestSupport.h"
#include "ExportWindowSupport.h"

#include "core/QKFunctions.h"
#include "core/QKIniFile.h"
#include "gps/QKGPSDataList.h"
#include "gps/QKGPSTrackFiles.h"

namespace {

constexpr char DataKind = 2;
constexpr char GapKind = 3;
constexpr int GapSamples = 5;
constexpr int SessionSamples = 6;

// The log with a gap record behind its second data record.
QByteArray WithGap(const QByteArray& Log)
{
    int Data = 0;
    for (int Pos = 0; Pos + 2 <= Log.size(); Pos += 2 + quint8(Log[Pos + 1]))
        if (Log[Pos] == DataKind && ++Data == 2) {
            const int After = Pos + 2 + quint8(Log[Pos + 1]);
            return Log.left(After) + QByteArray(1, GapKind) + char(4) + LongToBE(GapSamples) + Log.mid(After);
        }
    return {};
}

// A fix for every other second of the session, moving north-east.
bool WriteTrack(const QString& Path, TDateTime BeginUTC, int Samples)
{
    TQKGPSDataList List;
    for (int S = 1; S <= Samples; S += 2) {
        TGPSFix Fix;
        Fix.Latitude = {54, 10, quint8(S), 0, 'N'};
        Fix.Longitude = {10, 20, quint8(2 * S), 0, 'E'};
        Fix.UTC = BeginUTC + S / 86400.0;
        List.Append(Fix);
    }
    return WriteTrackFile(Path, List);
}

class ExportMatchesWindow : public TExportWindowFixture, public ::testing::WithParamInterface<const char*>
{
  protected:
    QByteArray WindowExport(QAction* Action, const QString& File)
    {
        QFile::remove(File);
        Main->ShellOpen = [](const QString&) { return true; };
        Main->ChooseExportFile = [File] { return File; };
        Action->trigger();
        return LogLayout::ReadAll(File);
    }
};

} // namespace

TEST_P(ExportMatchesWindow, TextIsTheWindowsExportByteForByte)
{
    const QString Demo = GetParam();
    const QString Log = RecordSession(Demo, SessionSamples);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QFileInfo::exists(Log)) << Log.toStdString();
    const QByteArray Gapped = WithGap(LogLayout::ReadAll(Log));
    ASSERT_FALSE(Gapped.isEmpty()) << "two data records";
    ASSERT_TRUE(LogLayout::WriteAll(Log, Gapped));

    // The session's UTC start and length as the window knows them; the
    // first channel averaged, as the operator stores it in its options.
    Open(Log);
    ASSERT_TRUE(Device().Replaying);
    const TDateTime BeginUTC = Device().MessBeginnUTC();
    const int Samples = Device().SampleCount;
    ASSERT_GT(Samples, GapSamples);
    const QString Averaged = Device().Channels.empty() ? QString() : Device().Channels.front()->SectionName();
    Main->acCloseFile->trigger();
    if (!Averaged.isEmpty()) {
        Device().IniFile->WriteInteger(Averaged, "FilterNo", 1);
        Device().IniFile->WriteInteger(Averaged, "Filter1Range", 3);
    }
    const QString Base = QFileInfo(Log).path() + "/" + QFileInfo(Log).completeBaseName();
    ASSERT_TRUE(WriteTrack(Base + ".qkg", BeginUTC, Samples));

    Open(Log);
    ASSERT_TRUE(Device().Replaying);
    const QByteArray Values = WindowExport(Main->acExportData, Dir.path() + "/window.txt");
    const QByteArray Raw = WindowExport(Main->acExportRawData, Dir.path() + "/window-raw.txt");
    ASSERT_FALSE(Values.isEmpty());
    ASSERT_FALSE(Raw.isEmpty());
    // What the fixture has to show, so that equal files say something.
    EXPECT_TRUE(Values.contains("\tLatitude\tLongitude\tUTC\t")) << "the positions";
    if (Device().MonitoringAllowed) {
        EXPECT_TRUE(Values.contains("Comment No.: ")) << "the typed comment";
    }
    if (!Averaged.isEmpty()) {
        EXPECT_TRUE(Values.contains("( averaging = 3 )"));
    }
    Main->acCloseFile->trigger();

    const std::map<QString, TFileState> Before = StatesBelow(Data);
    const QString Out = Dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(Out));
    struct
    {
        QStringList Extra;
        const QByteArray& Window;
        const char* Name;
    } const Cases[] = {{{}, Values, "Export > Data"}, {{"--raw", "--force"}, Raw, "Export > Raw Data"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TExportRun R =
            RunExporter(QStringList{"--data-folder", Data, "-o", Out + "/log.txt", Log} + C.Extra);
        EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
        const QByteArray Exported = LogLayout::ReadAll(Out + "/log.txt");
        EXPECT_EQ(Exported.size(), C.Window.size());
        EXPECT_TRUE(Exported == C.Window) << Exported.left(2000).toStdString() << "\n---\n"
                                          << C.Window.left(2000).toStdString();
    }
    EXPECT_TRUE(StatesBelow(Data) == Before) << "the logs, the files beside them and the settings unchanged";
}

INSTANTIATE_TEST_SUITE_P(Demos, ExportMatchesWindow,
                         // The current meter, the injection sampler and the water sampler
                         // log nothing in their sessions.
                         ::testing::Values("KLD 3003", "TRV 1001", "TRV 1101", "TRV 1301", "TRV XL 2201",
                                           "WLM 2002", "WLM 2045"),
                         [](const ::testing::TestParamInfo<const char*>& I) {
                             std::string Name = I.param;
                             std::replace(Name.begin(), Name.end(), ' ', '_');
                             return Name;
                         });
