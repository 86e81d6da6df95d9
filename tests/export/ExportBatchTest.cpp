// The exporter's batch as an operator runs it on a recorded demo log: bad
// inputs with their messages and exit status and the inputs untouched,
// outputs never replaced without --force, standard output, stretches,
// folders with and without --recursive, several logs at once, and the CSV
// and NetCDF files the device library's writers make.

#include "ExportTestSupport.h"
#include "ui/MainWindowSessionSupport.h"

#include "device/PseudoTerminal.h"

#include "QKDevice.h"
#include "export/QKCsvExport.h"
#include "export/QKNetCdfExport.h"

#include <QBuffer>
#include <QPushButton>
#include <QStandardPaths>
#include <netcdf.h>
#include <random>
#include <csignal>
#include <unistd.h>

namespace {

// AsNobody hands this one number to setpriv as both the user and the group id.
constexpr uid_t NobodyId = 65534;

// A session of the first demo with a typed comment, recorded once through
// the window; its log and comments file.
class TRecording : public TMainSessionFixture
{
  public:
    // The googletest base class leaves TestBody pure virtual. This empty body makes the class
    // concrete, so the suite can create it with new; googletest itself never runs it as a test.
    void TestBody() override {}
    // Since googletest does not run this object, SetUp is called by hand here and TearDown in
    // Close. The window and device stay in place between the two.
    void Record()
    {
        SetUp();
        StartSimulation(2);
        // The answers are in place before the space key is pressed, because a modal dialog would
        // hold up the lines after the key press. Each button whose text contains "Save" is clicked
        // in the widget handed over.
        TModalAnswers Editor([](QWidget& W) {
            for (QPushButton* B : W.findChildren<QPushButton*>())
                if (B->text().contains("Save"))
                    B->click();
        });
        QTest::keyClick(Main.get(), Qt::Key_Space);
        QTest::qWaitFor([&] { return Device().Comments().Comments.Count() > 0; }, 10000);
        // The stretch test asks for samples 3 to 5 of this log, so the session must run well past
        // the fifth sample before it is stopped.
        QTest::qWaitFor([&] { return Device().SampleCount >= 8; }, 15000);
        Log = StopAndClose();
        // This is the zero from which the stretch test counts its session times, read from the
        // device after the session has been closed.
        Start = Device().SessionStart;
    }
    void Close() { TearDown(); }
    QString Log;
    TDateTime Start = 0;
    QString DataFolder() const { return Data; }
};

// The tests share one recording, as making it takes a whole window session, and each gets a
// temporary folder of its own. They work on copies from CopyLog, so what one test does to a log
// cannot reach the next.
class ExportBatch : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Recording = new TRecording;
        Recording->Record();
    }
    // The fixture is torn down before it is deleted, since nothing else calls its TearDown. The
    // null pointer marks that no recording exists until SetUpTestSuite makes another.
    static void TearDownTestSuite()
    {
        Recording->Close();
        delete Recording;
        Recording = nullptr;
    }
    void SetUp() override
    {
        // A recording that left no log ends every test here: after a fatal failure in SetUp,
        // googletest skips the test body.
        ASSERT_TRUE(QFileInfo::exists(Recording->Log));
        ASSERT_TRUE(Dir.isValid());
    }
    // The recorded log and its comments as Folder/Name.qkl and .qkc.
    QString CopyLog(const QString& Folder, const QString& Name)
    {
        QDir().mkpath(Folder);
        // completeBaseName drops only the last suffix, so the log and its comments file share this
        // base and differ just in the suffix added below.
        const QString Base =
            QFileInfo(Recording->Log).path() + "/" + QFileInfo(Recording->Log).completeBaseName();
        // QFile::copy does not replace an existing file, so Name has to be new in Folder. Tests
        // that want other contents write over the copy afterwards.
        QFile::copy(Base + ".qkl", Folder + "/" + Name + ".qkl");
        QFile::copy(Base + ".qkc", Folder + "/" + Name + ".qkc");
        return Folder + "/" + Name + ".qkl";
    }
    QStringList Settings() const { return {"--data-folder", Recording->DataFolder()}; }
    static TRecording* Recording;
    QTemporaryDir Dir;
};

TRecording* ExportBatch::Recording = nullptr;

// The prefix that runs a program as nobody, when this test runs as root and may.
QStringList AsNobody()
{
    // Root reads a file whatever its mode, which would make the unreadable log readable. The
    // result has three forms: an empty list when no prefix is needed, the single word "none" when
    // the user cannot be changed, and otherwise the command to put in front.
    if (::geteuid() != 0)
        return {};
    const QString Setpriv = QStandardPaths::findExecutable("setpriv");
    const QStringList P = {Setpriv, "--reuid=" + QString::number(NobodyId),
                           "--regid=" + QString::number(NobodyId), "--clear-groups"};
    // A trial run of "true" shows whether setpriv may change the user here; being installed is not
    // enough, for instance in a restricted container. The test for an empty path comes first, so
    // no nameless program is started.
    if (Setpriv.isEmpty() || QProcess::execute(Setpriv, P.mid(1) + QStringList{"true"}) != 0)
        return {"none"};
    return P;
}

} // namespace

TEST_F(ExportBatch, BadInputsAreNamedWithTheirCauseTheRestConvertedAndNothingTouched)
{
    const QStringList Prefix = AsNobody();
    if (Prefix == QStringList{"none"})
        GTEST_SKIP() << "run as root and cannot start a program as another user";
    // Below the temporary folder, which every user reaches.
    const QString Mix = Dir.path() + "/mix", Out = Dir.path() + "/out";
    const QString Good = CopyLog(Mix, "good");
    const QByteArray Log = LogLayout::ReadAll(Good);
    ASSERT_TRUE(LogLayout::WriteAll(Mix + "/empty.qkl", QByteArray()));
    // CopyLog supplies the comments file too, then the log is written over without its last three
    // bytes, so that it ends inside its last record.
    ASSERT_TRUE(LogLayout::WriteAll(CopyLog(Mix, "truncated"), Log.left(Log.size() - 3)));
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 Random(5);
    QByteArray Noise(4096, '\0');
    for (char& B : Noise)
        B = char(Random());
    ASSERT_TRUE(LogLayout::WriteAll(Mix + "/random.qkl", Noise));
    // The contents are a complete log, so only the mode 0 set further down can keep this one from
    // being converted.
    ASSERT_TRUE(LogLayout::WriteAll(Mix + "/unreadable.qkl", Log));
    ASSERT_TRUE(LogLayout::WriteAll(Mix + "/notes.txt", "not a log"));
    QDir().mkpath(Out);
    // This loop also reaches unreadable.qkl, so its mode 0 has to be set after the loop or it
    // would become readable again.
    for (const QString& F : QDir(Mix).entryList(QDir::Files))
        ::chmod(QFile::encodeName(Mix + "/" + F).constData(), 0444);
    ::chmod(QFile::encodeName(Mix + "/unreadable.qkl").constData(), 0);
    // The inputs read-only, the output open to the user who runs it.
    for (const QString& D : {Dir.path(), Mix})
        ::chmod(QFile::encodeName(D).constData(), 0555);
    ::chmod(QFile::encodeName(Out).constData(), 0777);
    // Taken after the modes are set, so the test's own changes to the files do not show up as
    // differences at the end.
    const std::map<QString, TFileState> Before = StatesBelow(Mix);

    // A data folder the user reaches; without settings the defaults apply.
    const QString Settings = Dir.path() + "/settings";
    QDir().mkpath(Settings);
    const QStringList Args = {"--data-folder",     Settings, "-o", Out, Mix, Mix + "/notes.txt",
                              Mix + "/missing.qkl"};
    // Both folders are made writable again straight after the run, before the checks, so that the
    // temporary folder can be removed. The files may stay read-only, because deleting a file needs
    // write permission on its folder only.
    const TExportRun R = RunExporter(Args, QString(), Prefix);
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(Mix).constData(), 0755);
    EXPECT_EQ(R.Exit, 1) << R.Err.toStdString();
    const QString Err = QString::fromLocal8Bit(R.Err);
    struct
    {
        const char* File;
        const char* Cause;
        // Only the truncated log is both reported and written: the samples before the cut are
        // kept, while the run still counts it as incomplete.
        bool Written;
    } const Cases[] = {
        {"empty.qkl", "skipped: not a log", false},
        {"random.qkl", "skipped: not a log", false},
        {"truncated.qkl", "converted as far as it reads", true},
        {"unreadable.qkl", "not converted", false},
        {"notes.txt", "skipped: not a log", false},
        {"missing.qkl", "not converted", false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        // A message naming the file with its cause, and the file in the closing list.
        EXPECT_TRUE(Err.contains(QString("/%1: ").arg(C.File))) << Err.toStdString();
        // The line break right after the cause picks out the closing list, where the line ends
        // with the cause.
        EXPECT_TRUE(Err.contains(QString("/%1: %2\n").arg(C.File, C.Cause))) << Err.toStdString();
        EXPECT_EQ(QFileInfo::exists(Out + "/" + QFileInfo(C.File).completeBaseName() + ".txt"), C.Written);
    }
    EXPECT_TRUE(Err.contains("ends inside a record")) << "the cause of the partial one";
    EXPECT_FALSE(Err.contains("/good.qkl: ")) << Err.toStdString();
    // The folder gives five logs (good, empty, truncated, random, unreadable) and the command line
    // adds notes.txt and missing.qkl, which makes seven. All but good.qkl count, the truncated one
    // included. The notes.txt inside the folder is not counted a second time.
    EXPECT_TRUE(Err.contains("6 of 7 logs not converted completely"));
    // Only the exporter's own lines: no library chatter.
    for (const QString& Line : Err.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(Line.startsWith("velmora3-export: ") || Line.startsWith("  ")) << Line.toStdString();
    const QByteArray Converted = LogLayout::ReadAll(Out + "/good.txt");
    EXPECT_TRUE(Converted.contains("Comment No.: 2")) << "the typed comment, after the header";
    // Nothing left behind in the output but the converted files.
    EXPECT_EQ(QDir(Out).entryList(QDir::Files | QDir::Hidden), (QStringList{"good.txt", "truncated.txt"}));
    const QByteArray Partial = LogLayout::ReadAll(Out + "/truncated.txt");
    EXPECT_EQ(Partial.count('\n') + 1, Converted.count('\n')) << "one sample less";
    // The two texts can agree only up to "Data End: ", because the partial log ends one sample
    // earlier.
    EXPECT_TRUE(Converted.startsWith(Partial.left(Partial.indexOf("Data End: "))));
    EXPECT_TRUE(StatesBelow(Mix) == Before) << "the inputs unchanged";
}

TEST_F(ExportBatch, AnOutputIsReplacedOnlyWithForceAndStandardOutputTakesOneLog)
{
    const QString Log = CopyLog(Dir.path() + "/in", "cast");
    const QString Out = Dir.path() + "/cast.txt";
    // Known contents show whether the refused run left the file alone, which its mere existence
    // would not.
    ASSERT_TRUE(LogLayout::WriteAll(Out, "kept"));
    TExportRun R = RunExporter(Settings() + QStringList{"-o", Out, Log});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_TRUE(R.Err.contains("exists; --force replaces it")) << R.Err.toStdString();
    EXPECT_EQ(LogLayout::ReadAll(Out), "kept");

    R = RunExporter(Settings() + QStringList{"--force", "-o", Out, Log});
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    const QByteArray File = LogLayout::ReadAll(Out);
    EXPECT_TRUE(File.startsWith("Data Start: "));

    R = RunExporter(Settings() + QStringList{"-o", "-", Log});
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out == File) << "standard output holds the file's bytes";
    EXPECT_TRUE(R.Err.isEmpty()) << "no progress bar when standard error is no terminal: "
                                 << R.Err.toStdString();
    // The listing includes hidden files, so a temporary file left by any of the three runs would
    // show. The folder "in" does not, as only files are listed.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cast.txt"});
}

TEST_F(ExportBatch, AProgressBarIsDrawnOnATerminalOnlyAndNotWithQuiet)
{
    const QString In = Dir.path() + "/in";
    CopyLog(In, "cast1");
    CopyLog(In, "cast2");
    TPseudoTerminal Terminal;
    if (!Terminal.open())
        GTEST_SKIP() << "no pseudo-terminals";
    const struct
    {
        const char* Name;
        QStringList Extra;
        bool Bar;
    } Cases[] = {{"a terminal", {}, true}, {"--quiet", {"--quiet"}, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Both cases write to the same folder, so --force is needed for the second one to replace
        // the files of the first.
        const TExportRun R =
            RunExporter(Settings() + C.Extra + QStringList{"--force", "-o", Dir.path() + "/out", In},
                        QString(), {}, Terminal.slavePath());
        EXPECT_EQ(R.Exit, 0);
        const QByteArray Shown = Terminal.readAvailable(1000);
        // Comparing with C.Bar checks both directions: the text must be there in the first case
        // and missing in the second. The same holds for the closing sequence below, a carriage
        // return and the terminal code that erases to the end of the line.
        EXPECT_EQ(Shown.contains("] 2/2 logs 100% "), C.Bar) << Shown.toStdString();
        EXPECT_EQ(Shown.contains("] 0/2 logs "), C.Bar) << "drawn from the start";
        // The bar is taken off the line at the end.
        EXPECT_EQ(Shown.endsWith("\r\x1b[K"), C.Bar);
    }
}

TEST_F(ExportBatch, UsageErrorsEndWithStatusTwoBeforeAnythingIsWritten)
{
    const QString Log = CopyLog(Dir.path() + "/in", "cast");
    const QString Other = CopyLog(Dir.path() + "/in", "other");
    const QString Out = Dir.path() + "/out";
    const struct
    {
        QStringList Args;
        const char* Says;
    } Cases[] = {
        {{}, "No log or folder given"},
        {{"--format", "xls", Log}, "Unknown format \"xls\""},
        {{"--from", "yesterday", Log}, "--from \"yesterday\" is neither"},
        {{"--from", "9", "--to", "3", Log}, "--from lies after --to"},
        {{"--jobs", "0", Log}, "--jobs wants a number"},
        {{"--bogus", Log}, "bogus"},
        {{"-o", "-", Log, Other}, "-o - takes one log"},
        {{"-o", "-", "--format", "netcdf", Log}, "cannot be written to standard output"},
        {{"--data-folder", Dir.path() + "/none", Log}, "does not exist"},
        {{"--timezone", "Mars/Olympus", Log}, "Unknown time zone"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Args.join(' ').toStdString());
        QStringList Args = C.Args;
        // The empty case stays empty, so that the program really starts without arguments. A case
        // with its own --data-folder keeps it, and the others get the recording's.
        if (!Args.contains("--data-folder") && !Args.isEmpty())
            Args = Settings() + Args;
        // The temporary folder is the current folder of the run, where an output without -o would
        // land. The check after the loop therefore sees anything written by mistake.
        const TExportRun R = RunExporter(Args, Dir.path());
        EXPECT_EQ(R.Exit, 2);
        EXPECT_TRUE(R.Err.contains(C.Says)) << R.Err.toStdString();
    }
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList()) << "nothing written";
    const TExportRun Help = RunExporter({"--help"});
    EXPECT_EQ(Help.Exit, 0);
    for (const char* Option : {"--format", "--raw", "--from", "--to", "--recursive", "--force", "--jobs",
                               "--quiet", "--data-folder", "--timezone", "--output"})
        EXPECT_TRUE(Help.Out.contains(Option)) << Option;
    EXPECT_FALSE(Help.Out.contains("--one-log"));
}

TEST_F(ExportBatch, AStretchBySampleNumbersOrSessionTimesHoldsThoseSamples)
{
    const QString Log = CopyLog(Dir.path() + "/in", "cast");
    const TDateTime Start = Recording->Start;
    // A TDateTime counts days, so S seconds are S / 86400 of one. At(3) is the session start plus
    // three seconds, which the comparison below expects to be the time of sample 3.
    const auto At = [Start](int S) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", Start + S / 86400.0); };
    const TExportRun Whole = RunExporter(Settings() + QStringList{"-o", "-", Log});
    const TExportRun Samples =
        RunExporter(Settings() + QStringList{"--from", "3", "--to", "5", "-o", "-", Log});
    const TExportRun Times =
        RunExporter(Settings() + QStringList{"--from", At(3), "--to", At(5), "-o", "-", Log});
    ASSERT_EQ(Samples.Exit, 0) << Samples.Err.toStdString();
    // Numbers and times must choose the same samples, with both ends included: 3 to 5 gives
    // samples 3, 4 and 5.
    EXPECT_TRUE(Samples.Out == Times.Out) << Times.Err.toStdString();
    const QList<QByteArray> Lines = Samples.Out.split('\n');
    // The exporter ends its lines with a carriage return and a line feed; splitting at the line
    // feed leaves the carriage return on each piece.
    EXPECT_EQ(Lines[0], ("Data Start: " + At(3) + "\r").toLatin1());
    EXPECT_EQ(Lines[1], ("Data End: " + At(5) + "\r").toLatin1());
    qsizetype Head = -1;
    for (qsizetype I = 0; I < Lines.size(); ++I)
        if (Lines[I].startsWith("Time [hh:mm:ss]\t"))
            Head = I;
    ASSERT_GE(Head, 0);
    // The text ends with a line break, so the last piece is empty and is taken off along with the
    // head. With the head at index 10 and rows at 11 to 13, there are 15 pieces, and 15 - 10 - 2 =
    // 3.
    EXPECT_EQ(Lines.size() - Head - 2, 3) << "three sample lines after the head";
    // Skipping 11 characters drops the date and the blank after it, which leaves hh:mm:ss as in
    // the table's first column.
    EXPECT_TRUE(Lines[Head + 1].startsWith(At(3).mid(11).toLatin1() + "\t"));
    // Each table line of the stretch is the whole export's line.
    for (qsizetype I = Head + 1; I < Lines.size() - 1; ++I)
        EXPECT_TRUE(Whole.Out.contains(Lines[I].left(Lines[I].lastIndexOf('\t')))) << Lines[I].toStdString();

    // A stretch beyond the end of the log ends with status 1, unlike --from after --to, which is a
    // usage error with status 2.
    const TExportRun After = RunExporter(Settings() + QStringList{"--from", "100000", "-o", "-", Log});
    EXPECT_EQ(After.Exit, 1);
    EXPECT_TRUE(After.Err.contains("no samples in the stretch")) << After.Err.toStdString();
}

TEST_F(ExportBatch, FoldersGiveTheirOwnLogsOrAllBelowWithRecursiveAndJobsChangeNothing)
{
    const QString In = Dir.path() + "/cruise";
    CopyLog(In, "cast1");
    CopyLog(In + "/day2", "cast2");
    // The name cast1 is used again further down, so the recursive runs must keep the subfolders
    // apart or one output would collide with the other.
    CopyLog(In + "/day2/deep", "cast1");
    TExportRun R = RunExporter(Settings() + QStringList{"-o", Dir.path() + "/flat", In});
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    EXPECT_EQ(QDir(Dir.path() + "/flat").entryList(QDir::Files | QDir::Hidden), QStringList{"cast1.txt"});
    // Without -o, into the current folder.
    const QString Here = Dir.path() + "/here";
    ASSERT_TRUE(QDir().mkpath(Here));
    R = RunExporter(Settings() + QStringList{"--format", "csv", In + "/day2/cast2.qkl"}, Here);
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    EXPECT_EQ(QDir(Here).entryList(QDir::Files | QDir::Hidden), QStringList{"cast2.csv"});

    std::map<QString, QByteArray> ByJobs[2];
    const char* Jobs[] = {"1", "3"};
    for (int J = 0; J < 2; ++J) {
        const QString Out = Dir.path() + "/jobs" + Jobs[J];
        R = RunExporter(Settings() + QStringList{"--recursive", "--jobs", Jobs[J], "-o", Out, In});
        EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
        // Paths relative to each output folder make the two runs comparable, as their folders
        // differ in name.
        for (const auto& [Path, State] : StatesBelow(Out))
            ByJobs[J][QDir(Out).relativeFilePath(Path)] = State.Bytes;
    }
    std::vector<QString> Names;
    for (const auto& Entry : ByJobs[0])
        Names.push_back(Entry.first);
    // The map iterates in sorted order, so this list does not depend on which job finished first.
    EXPECT_EQ(Names, (std::vector<QString>{"cast1.txt", "day2/cast2.txt", "day2/deep/cast1.txt"}));
    EXPECT_TRUE(ByJobs[0] == ByJobs[1]) << "the same files one at a time and three at once";
    // Both logs are copies of the one recording, so their texts must match although the file names
    // and folders differ.
    EXPECT_TRUE(ByJobs[0]["cast1.txt"] == ByJobs[0]["day2/cast2.txt"]);
}

namespace {

// The file's date_created attribute; invalid where it has none.
QDateTime CreatedTime(const QString& FileName)
{
    int Id = 0;
    if (nc_open(FileName.toLocal8Bit().constData(), NC_NOWRITE, &Id) != NC_NOERR)
        return QDateTime();
    size_t Length = 0;
    QByteArray Text;
    // The length is asked for first, because a NetCDF text attribute is not closed by a null
    // character. Where the attribute is missing or cannot be read, Text stays empty and the
    // returned time is invalid.
    if (nc_inq_attlen(Id, NC_GLOBAL, "date_created", &Length) == NC_NOERR) {
        Text.resize(qsizetype(Length));
        if (nc_get_att_text(Id, NC_GLOBAL, "date_created", Text.data()) != NC_NOERR)
            Text.clear();
    }
    nc_close(Id);
    return QDateTime::fromString(QString::fromLatin1(Text), Qt::ISODate);
}

} // namespace

TEST_F(ExportBatch, CsvAndNetCdfAreTheFilesTheWritersMake)
{
    const QString Log = CopyLog(Dir.path() + "/in", "cast");
    // The writers on the log opened here, without settings or a track.
    const QString Empty = Dir.path() + "/nosettings";
    ASSERT_TRUE(QDir().mkpath(Empty));
    TQKDevice D;
    // Set before the log is opened, and the same empty folder as the exporter gets, so that both
    // sides work without stored settings.
    D.DataFolder = Empty;
    ASSERT_TRUE(D.OpenLogFile(Log));
    QBuffer Csv;
    Csv.open(QIODevice::WriteOnly);
    QString Error;
    // Sample numbers start at 1, so this range is the whole log, as an export without --from and
    // --to gives.
    ASSERT_TRUE(WriteCsv(D, TQKExportRange{1, D.SampleCount}, false, Csv, Error)) << Error.toStdString();

    TExportRun R = RunExporter({"--data-folder", Empty, "--format", "csv", "-o", "-", Log});
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out == Csv.data()) << R.Out.left(500).toStdString();

    const QString Nc = Dir.path() + "/cast.nc", Written = Dir.path() + "/writer.nc";
    const QStringList Args = {"--data-folder", Empty, "--format", "netcdf", "--timezone",
                              "UTC",           "-o",  Nc,         Log};
    R = RunExporter(Args);
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    // The creation time is read back from the exporter's file, so the exporter has to run before
    // these options are filled in. With that and the same history, the two files can be compared
    // byte for byte.
    TQKNetCdfOptions O;
    O.TimeZoneId = "UTC";
    // Written a moment later, the file would otherwise differ in its time of creation.
    O.Created = CreatedTime(Nc);
    // The history repeats the command line, so it is built from the same Args list that started
    // the exporter. A change to the arguments then reaches both sides.
    O.History = "velmora3-export " VELMORA_VERSION ": " +
                QStringList(QString(VELMORA_EXPORT_PROGRAM)).join(' ') + " " + Args.join(' ');
    ASSERT_TRUE(WriteNetCdf(D, TQKExportRange{1, D.SampleCount}, O, Written, Error)) << Error.toStdString();
    EXPECT_TRUE(LogLayout::ReadAll(Nc) == LogLayout::ReadAll(Written))
        << "the history names the program and its command line";
}

TEST_F(ExportBatch, AStoppedRunRemovesTheFilesOfTheLogsInWorkAndEndsWithTheSignalsStatus)
{
    // Logs long enough to be stopped in work.
    auto [Head, Record] = SplitShortLog(Recording->Log);
    ASSERT_FALSE(Record.isEmpty());
    QByteArray Long = Head;
    // The record of the short log is the pattern for 400000 samples, enough to keep a conversion
    // busy while the signal arrives.
    AppendRandomSamples(Long, Record, 400000, 5);
    const QString In = Dir.path() + "/in";
    for (const char* Name : {"cast1", "cast2", "cast3"})
        ASSERT_TRUE(LogLayout::WriteAll(QFileInfo(CopyLog(In, Name)).filePath(), Long));
    const std::map<QString, TFileState> Inputs = StatesBelow(In);
    struct
    {
        int Signal;
        const char* Format;
    } const Cases[] = {{SIGTERM, "text"}, {SIGINT, "netcdf"}, {SIGHUP, "csv"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Format);
        const QString Out = Dir.path() + "/out-" + C.Format;
        ASSERT_TRUE(QDir().mkpath(Out));
        QProcess P;
        // Started directly and not through RunExporter, because the test needs the process id
        // while the program is still running. With two jobs for three logs, a log can still be
        // waiting when the signal comes.
        P.start(VELMORA_EXPORT_PROGRAM,
                Settings() + QStringList{"--quiet", "--jobs", "2", "--format", C.Format, "-o", Out, In});
        ASSERT_TRUE(P.waitForStarted(10000));
        // Stopped once the conversion has begun writing.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QDir(Out).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, 60000));
        ::kill(pid_t(P.processId()), C.Signal);
        ASSERT_TRUE(P.waitForFinished(60000));
        // The program ends by itself with the shell's convention of 128 plus the signal number:
        // 143 for SIGTERM (15), 130 for SIGINT (2) and 129 for SIGHUP (1).
        EXPECT_EQ(P.exitCode(), 128 + C.Signal) << P.readAllStandardError().toStdString();
        EXPECT_EQ(QDir(Out).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no half-written file";
    }
    EXPECT_TRUE(StatesBelow(In) == Inputs);
}
