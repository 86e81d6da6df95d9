// A log far longer than the pieces the exporter writes while it replays it
// (a random word in every sample, gaps now and then, the moving average on
// two channels, a comment typed in the session), opened with File > Open File
// and exported through the window's Export items: the exporter writes the
// same text, raw text and CSV byte for byte, and a NetCDF file holding the
// same variables and values. Also where a data record without words makes the
// replay give fewer samples than the file's records count.

#include "ExportTestSupport.h"
#include "device/NetCdfReadBack.h"
#include "ExportWindowSupport.h"

#include "core/QKIniFile.h"

#include <cstring>

namespace {

constexpr char DataKind = 2;
// More than a NetCDF chunk and the samples the replay runs ahead of the writing.
constexpr int LongSamples = 150000;

struct TLongCase
{
    const char* Demo;
    bool EmptyRecord; // a data record without words halfway
};

void PrintTo(const TLongCase& C, std::ostream* Os)
{
    *Os << C.Demo << (C.EmptyRecord ? " with an empty record" : "");
}

class ExportLongLog : public TExportWindowFixture, public ::testing::WithParamInterface<TLongCase>
{
  protected:
    QString WindowExport(QAction* Action, const QString& Name)
    {
        const QString File = Dir.path() + "/" + Name;
        Main->ShellOpen = [](const QString&) { return true; };
        Main->ChooseExportFile = [File] { return File; };
        Main->ChooseFormatExportFile = [File](TQKExportFileFormat) { return File; };
        Action->trigger();
        return File;
    }
};

// Every variable of both files, with its values; strings and attributes aside
// (the files carry the time they were written).
void ExpectSameVariables(const QString& Exported, const QString& Window)
{
    const TNcReadBack A(Exported), B(Window);
    ASSERT_TRUE(A.Ok() && B.Ok());
    ASSERT_EQ(A.VarNames(), B.VarNames());
    ASSERT_GT(A.DimLength("time"), LongSamples);
    EXPECT_EQ(A.DimLength("time"), B.DimLength("time"));
    for (const QString& Name : A.VarNames()) {
        SCOPED_TRACE(Name.toStdString());
        const int V = A.Var(Name), W = B.Var(Name);
        ASSERT_EQ(A.Type(V), B.Type(W));
        if (A.Type(V) == NC_STRING)
            continue;
        const std::vector<double> X = A.Doubles(V), Y = B.Doubles(W);
        ASSERT_EQ(X.size(), Y.size());
        size_t Differing = 0;
        for (size_t I = 0; I < X.size(); ++I)
            Differing += std::memcmp(&X[I], &Y[I], sizeof(double)) != 0;
        EXPECT_EQ(Differing, 0u) << "of " << X.size();
    }
}

// The table's rows of a text export, sample by sample.
QList<QByteArray> TableRows(const QByteArray& Text)
{
    const QList<QByteArray> Lines = Text.split('\n');
    for (qsizetype I = 0; I < Lines.size(); ++I)
        if (Lines[I].startsWith("Time [hh:mm:ss]"))
            return Lines.mid(I + 1, Lines.size() - I - 2);
    return {};
}

} // namespace

TEST_P(ExportLongLog, EveryFormatHoldsWhatTheWindowsExportsHold)
{
    const TLongCase Case = GetParam();
    const QString Log = RecordSession(Case.Demo, 3);
    ASSERT_FALSE(HasFailure());
    auto [Head, Record] = SplitShortLog(Log);
    ASSERT_FALSE(Record.isEmpty());
    QByteArray Long = Head;
    AppendRandomSamples(Long, Record, LongSamples / 2, 11);
    if (Case.EmptyRecord)
        Long += QByteArray(1, DataKind) + char(0);
    AppendRandomSamples(Long, Record, LongSamples / 2, 12);
    ASSERT_TRUE(LogLayout::WriteAll(Log, Long));

    // The moving average on the first channel and on the last, often computed from others.
    Open(Log);
    ASSERT_TRUE(Device().Replaying);
    ASSERT_GE(Device().Channels.size(), 2u);
    const QStringList Averaged = {Device().Channels.front()->SectionName(),
                                  Device().Channels.back()->SectionName()};
    Main->acCloseFile->trigger();
    for (const QString& Section : Averaged) {
        Device().IniFile->WriteInteger(Section, "FilterNo", 1);
        Device().IniFile->WriteInteger(Section, "Filter1Range", 5);
    }

    Open(Log);
    ASSERT_TRUE(Device().Replaying);
    ASSERT_GT(Device().SampleCount, LongSamples);
    struct
    {
        QAction* Window;
        const char* Name;
        QStringList Options;
    } const Formats[] = {
        {Main->acExportData, "log.txt", {}},
        {Main->acExportRawData, "log-raw.txt", {"--raw"}},
        {Main->acExportDataCsv, "log.csv", {"--format", "csv"}},
        {Main->acExportDataNetCdf, "log.nc", {"--format", "netcdf"}},
    };
    std::vector<QString> WindowFiles;
    for (const auto& F : Formats)
        WindowFiles.push_back(WindowExport(F.Window, QString("window-") + F.Name));
    Main->acCloseFile->trigger();
    ASSERT_TRUE(LogLayout::ReadAll(WindowFiles[0]).contains("( averaging = 5 )"));
    ASSERT_TRUE(LogLayout::ReadAll(WindowFiles[0]).contains("Comment No.: "));

    const QString Out = Dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(Out));
    for (size_t I = 0; I < std::size(Formats); ++I) {
        const auto& F = Formats[I];
        SCOPED_TRACE(F.Name);
        const QString File = Out + "/" + F.Name;
        const TExportRun R = RunExporter(QStringList{"--data-folder", Data, "-o", File, Log} + F.Options);
        ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
        if (QByteArray(F.Name).endsWith(".nc")) {
            ExpectSameVariables(File, WindowFiles[I]);
        } else {
            const QByteArray Exported = LogLayout::ReadAll(File), Window = LogLayout::ReadAll(WindowFiles[I]);
            EXPECT_EQ(Exported.size(), Window.size());
            EXPECT_TRUE(Exported == Window);
        }
    }
    // A stretch far into the log holds the rows of those samples in the window's whole export.
    const int First = LongSamples / 3, Last = 2 * LongSamples / 3;
    const QString Stretch = Out + "/stretch.txt";
    const TExportRun R = RunExporter(QStringList{"--data-folder", Data, "--from", QString::number(First), "--to",
                                                 QString::number(Last), "-o", Stretch, Log});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    const QList<QByteArray> Whole = TableRows(LogLayout::ReadAll(WindowFiles[0]));
    ASSERT_GE(Whole.size(), Last);
    EXPECT_TRUE(TableRows(LogLayout::ReadAll(Stretch)) == Whole.mid(First - 1, Last - First + 1));
}

INSTANTIATE_TEST_SUITE_P(Logs, ExportLongLog,
                         ::testing::Values(TLongCase{"TRV 1001", false}, TLongCase{"TRV XL 2201", false},
                                           TLongCase{"TRV 1001", true}),
                         [](const ::testing::TestParamInfo<TLongCase>& I) {
                             std::string Name = I.param.Demo;
                             std::replace(Name.begin(), Name.end(), ' ', '_');
                             return Name + (I.param.EmptyRecord ? "_EmptyRecord" : "");
                         });
