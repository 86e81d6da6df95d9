#include "QKExportOneLog.h"

#include "QKExportFollower.h"
#include "QKExportOutputFile.h"

#include "QKDevice.h"
#include "QKDeviceReports.h"
#include "core/QKIniFile.h"
#include "core/QKSettingsFileName.h"
#include "export/QKCsvExport.h"
#include "export/QKNetCdfExport.h"
#include "files/QKLogNames.h"
#include "gps/QKGPSDataList.h"
#include "gps/QKGPSTrackFiles.h"
#include "interfaces/QKDeviceFileUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

namespace {

constexpr double SecondsPerDay = 86400.0;
// The replay's share of the work; the rest is the writing.
constexpr double ReplayShare = 0.8;
constexpr qint64 FramesPerProgress = 1 << 16;
const QString IniFileName = QString::fromLatin1(SettingsFileName);

// The device as the window's, without a screen: the messages the window
// would show are kept, the replay's frames counted for the progress.
class TExportDevice final : public TQKDevice, private TQKOperatorMessage
{
  public:
    TExportDevice(qint64 FileSize, const std::function<void(double)>& OnProgress)
        : FFileSize(std::max<qint64>(FileSize, 1)), FOnProgress(OnProgress)
    {
        OperatorMessage = this;
    }
    ~TExportDevice() override { OperatorMessage = nullptr; }

    void ProcessDataFrame(const QByteArray& Payload) override
    {
        TQKDevice::ProcessDataFrame(Payload);
        FBytes += Payload.size() + 2;
        if (++FFrames % FramesPerProgress == 0 && FOnProgress)
            FOnProgress(ReplayShare * std::min(1.0, double(FBytes) / double(FFileSize)));
    }
    QStringList Messages;

  private:
    void ShowFileMessage(const QString& Text) override { Messages << Text; }

    qint64 FFileSize;
    std::function<void(double)> FOnProgress;
    qint64 FBytes = 0, FFrames = 0;
};

// The data folder's settings, read from a copy: the device saves settings
// as it goes, and the exporter leaves the data folder as it found it.
class TSettingsCopy
{
  public:
    bool Make(const QString& DataFolder, QString& Error)
    {
        const QString Ini = QDir(DataFolder).filePath(IniFileName);
        const QString Copy = FDir.filePath(IniFileName);
        if (!FDir.isValid()) {
            Error = QStringLiteral("Cannot make a temporary folder: %1").arg(FDir.errorString());
            return false;
        }
        // Without settings the defaults apply, as at a first start.
        if (DataFolder.isEmpty() || !QFileInfo::exists(Ini)) {
            return Open(Copy);
        }
        if (!CopyFile(Ini, Copy)) {
            Error = QStringLiteral("Cannot read the settings \"%1\"").arg(Ini);
            return false;
        }
        QFile::setPermissions(Copy, QFile::ReadOwner | QFile::WriteOwner);
        return Open(Copy);
    }
    TQKIniFile* Ini() const { return FIni.get(); }

  private:
    // A plain copy: QFile::copy waits for the disk.
    static bool CopyFile(const QString& From, const QString& To)
    {
        QFile In(From), Out(To);
        if (!In.open(QIODevice::ReadOnly) || !Out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        const QByteArray Bytes = In.readAll();
        return In.error() == QFileDevice::NoError && Out.write(Bytes) == Bytes.size() && Out.flush();
    }
    // The copy is thrown away: what the device saves stays in memory, where
    // it reads it back, and no save waits for the disk.
    bool Open(const QString& Copy)
    {
        FIni = std::make_unique<TQKIniFile>(Copy);
        FIni->BeginUpdate();
        return true;
    }
    QTemporaryDir FDir;
    std::unique_ptr<TQKIniFile> FIni;
};

qint64 SampleOf(const TQKStretchBound& B, TDateTime SessionStart)
{
    if (!B.IsTime)
        return B.Sample;
    return std::llround(std::clamp((B.Time - SessionStart) * SecondsPerDay, -1.0, 4e9));
}

// The samples of the stretch of a session of Samples samples, as a zoomed
// export takes them: never the sentinel row, never past the end. False when
// a stretch asked for holds none.
bool StretchOf(const TQKExportOptions& O, int Samples, TDateTime SessionStart, int& First, int& Last)
{
    // The whole session, as Export > Data takes it, even when it holds no sample.
    if (!O.From.Given && !O.To.Given) {
        First = 1;
        Last = Samples;
        return true;
    }
    qint64 F = O.From.Given ? SampleOf(O.From, SessionStart) : 1,
           L = O.To.Given ? SampleOf(O.To, SessionStart) : Samples;
    F = std::max<qint64>(F, 1);
    L = std::min<qint64>(L, Samples);
    if (Samples < 1 || F > L)
        return false;
    First = int(F);
    Last = int(L);
    return true;
}

QString EmptyStretch(int Samples)
{
    return QStringLiteral("no samples in the stretch asked for (the log holds %1)").arg(Samples);
}

// Stream: the session while it is replayed, or none once it is open.
bool Write(const TQKExportOptions& O, TExportDevice& D, int First, int Last, const QString& FileName,
           QString& Error, TQKExportStream* Stream = nullptr)
{
    const TQKExportRange Range{First, Last};
    D.Reports().ExportThreads = O.Threads;
    // Written to the work file, which the commit renames, as CSV and NetCDF
    // are: waiting for the disk took longer than the conversion in a batch.
    D.Reports().ExportSync = false;
    switch (O.Format) {
    case TQKExportFormat::Text:
        if (D.Reports().ExportText(FileName, First, O.Raw, Last, Stream))
            return true;
        Error = D.Messages.isEmpty() ? QStringLiteral("Cannot write the text file") : D.Messages.constLast();
        // Said once, by the caller.
        if (!D.Messages.isEmpty())
            D.Messages.removeLast();
        return false;
    case TQKExportFormat::Csv: {
        QFile Out(FileName);
        if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Error = QStringLiteral("Cannot write \"%1\": %2").arg(FileName, Out.errorString());
            return false;
        }
        return WriteCsv(D, Range, O.Raw, Out, Error, Stream);
    }
    case TQKExportFormat::NetCdf: {
        TQKNetCdfOptions N;
        N.Raw = O.Raw;
        N.History = O.History;
        N.TimeZoneId = O.TimeZone;
        N.Stream = Stream;
        return WriteNetCdf(D, Range, N, FileName, Error);
    }
    }
    return false;
}

bool IsLogName(const QString& Input)
{
    return Input.endsWith(QLatin1String(QKLogNames::LogExt), Qt::CaseInsensitive);
}

// One conversion of the log into the work file; Again when a followed
// replay differed from the count and the conversion is to be made again
// without following it.
TQKExportOutcome Convert(const TQKExportOptions& O, const QFileInfo& Info, const QString& WorkName,
                         const TQKOneLogReport& Report, bool Follow, bool& Again)
{
    const auto Tell = [&](const QString& Text) {
        if (Report.OnMessage)
            Report.OnMessage(Text);
    };
    Again = false;
    QString Error;
    TSettingsCopy Settings;
    if (!Settings.Make(O.DataFolder, Error)) {
        Tell(Error);
        return TQKExportOutcome::Failed;
    }
    TExportDevice D(Info.size(), Report.OnProgress);
    D.DataFolder = O.DataFolder;
    D.IniFile = Settings.Ini();
    // The session's track, loaded as the window loads it once a file is open.
    TQKGPSDataList GPS;
    D.GPSData = &GPS;
    D.AfterOpeningFile = [&GPS](TQKDevice* Device) {
        LoadTrack(GPS, Device->LogFolder + Device->LogFileName + QLatin1String(QKLogNames::GPSTrackExt),
                  Device->MessBeginnUTC(), Device->MessEndeUTC());
    };
    // A long log is written while it is replayed.
    TQKExportFollower Follower(Follow ? CountedSamples(Info.absoluteFilePath()) : -1,
                               [&](TQKExportStream& Stream, QString& E) {
                                   int First = 1, Last = 0;
                                   if (!StretchOf(O, Stream.Samples(), D.SessionStart, First, Last)) {
                                       E = EmptyStretch(Stream.Samples());
                                       return false;
                                   }
                                   Stream.Written(First);
                                   return Write(O, D, First, Last, WorkName, E, &Stream);
                               });
    D.ReplayFollower = &Follower;
    const bool Opened = D.OpenLogFile(Info.absoluteFilePath());
    D.ReplayFollower = nullptr;
    const TQKExportFollower::TResult Followed =
        Opened ? Follower.Result(D) : TQKExportFollower::TResult::NotFollowed;
    if (Followed == TQKExportFollower::TResult::Again) {
        Again = true;
        return TQKExportOutcome::Failed;
    }
    if (!Opened) {
        for (const QString& M : D.Messages)
            Tell(M);
        // Readable but no log: skipped; unreadable: failed.
        QFile Probe(Info.absoluteFilePath());
        return Probe.open(QIODevice::ReadOnly) ? TQKExportOutcome::Skipped : TQKExportOutcome::Failed;
    }
    const bool Complete = D.Messages.isEmpty();
    for (const QString& M : D.Messages)
        Tell(M);
    D.Messages.clear();
    if (Followed == TQKExportFollower::TResult::Failed) {
        Tell(Follower.Error());
        return TQKExportOutcome::Failed;
    }
    if (Followed == TQKExportFollower::TResult::NotFollowed) {
        int First = 1, Last = 0;
        if (!StretchOf(O, D.SampleCount, D.SessionStart, First, Last)) {
            Tell(EmptyStretch(D.SampleCount));
            return TQKExportOutcome::Failed;
        }
        if (Report.OnProgress)
            Report.OnProgress(ReplayShare);
        if (!Write(O, D, First, Last, WorkName, Error)) {
            Tell(Error);
            return TQKExportOutcome::Failed;
        }
    }
    return Complete ? TQKExportOutcome::Converted : TQKExportOutcome::Partial;
}

} // namespace

TQKExportOutcome ExportOneLog(const TQKExportOptions& O, const QString& Input, const TQKOneLogReport& Report)
{
    const auto Tell = [&](const QString& Text) {
        if (Report.OnMessage)
            Report.OnMessage(Text);
    };
    const QFileInfo Info(Input);
    if (!Info.isFile()) {
        Tell(Info.exists() ? QStringLiteral("not a file") : QStringLiteral("not found"));
        return TQKExportOutcome::Failed;
    }
    if (!IsLogName(Input)) {
        Tell(QStringLiteral("not a log (only .qkl files are converted)"));
        return TQKExportOutcome::Skipped;
    }
    QString Error;
    TQKExportOutputFile Out(O.OutputFile, O.Force);
    if (!Out.Prepare(Error)) {
        Tell(Error);
        return TQKExportOutcome::Failed;
    }
    bool Again = false;
    TQKExportOutcome Outcome = Convert(O, Info, Out.WorkName(), Report, true, Again);
    if (Again)
        Outcome = Convert(O, Info, Out.WorkName(), Report, false, Again);
    if (Outcome != TQKExportOutcome::Converted && Outcome != TQKExportOutcome::Partial)
        return Outcome;
    if (!Out.Commit(Error)) {
        Tell(Error);
        return TQKExportOutcome::Failed;
    }
    if (Report.OnProgress)
        Report.OnProgress(1.0);
    return Outcome;
}
