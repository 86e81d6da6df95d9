// The device's log, offline-log and simulation files: the online log of a
// session (header, configuration, data frames in batches of ten, gap
// records), the offline logs of memory read-outs, the simulation file of the
// first connection, and the replay of an opened file through the same
// operations as live data.

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "QKReplayCalibration.h"
#include "QKReplayFollower.h"

#include "comp/QKCompTypeFacts.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKLinkedComponent.h"
#include "core/QKDeviceTypes.h"
#include "core/QKListPrefault.h"
#include "core/QKProcessors.h"
#include "files/QKLogNames.h"
#include "files/QKManipulatedFileSaver.h"
#include "interfaces/QKDeviceFileUi.h"
#include "interfaces/QKDeviceUi.h"
#include "protocols/QKProtocolFile.h"
#include "sim/QKSimulator.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace {
constexpr double SecondsPerDay = 86400.0;
// Debug dumps of the replayed records stop after the first ones.
constexpr qint64 ReplayDumpBytes = 1500;
// The replay, a calibration worker and the thread making the lists' pages.
constexpr int ProcessorsForPrefault = 3;
// Where fresh memory is slow to come by (a virtual machine whose host took its
// free pages back), one page thread falls far behind a long replay, which then
// makes most of its pages itself: more processors, more page threads.
constexpr int ProcessorsPerPageThread = 4;

QString HeaderTemplate(const QString& DataFolder)
{
    return QDir(DataFolder).filePath(QStringLiteral("Header.txt"));
}

// The device's configuration as the offline writer rebuilds it from the
// coefficient bytes of a memory read-out.
class TDeviceConfigSource : public TQKConfigSource
{
  public:
    explicit TDeviceConfigSource(const TQKDevice& Device) : FDevice(Device) {}
    QByteArray ConfigRecords() const override { return FDevice.ConfigRecords; }
    QByteArray DeviceConfigRecord() const override { return FDevice.DeviceConfigRecord; }
    int ComponentCount() const override { return int(FDevice.Components.size()); }
    bool IsChannel(int Index) const override { return Channel(Index) != nullptr; }
    QByteArray CalibrationRecordsFromBytes(int Index, QByteArray& CoefficientBytes) override
    {
        QByteArray Records;
        if (const TQKDevCompMonitoring* C = Channel(Index))
            C->CalibrationRecordsFromBytes(CoefficientBytes, Records);
        return Records;
    }
    QByteArray ConfigText(int Index) const override { return FDevice.Components[size_t(Index)]->ConfigText; }

  private:
    const TQKDevCompMonitoring* Channel(int Index) const
    {
        return dynamic_cast<const TQKDevCompMonitoring*>(FDevice.Components[size_t(Index)]);
    }
    const TQKDevice& FDevice;
};

// The protocol memory whose rows the protocol file holds.
quint16 ProtocolMemoryOfFile(const std::vector<TQKDevComp*>& Components, const QByteArray& ConfigRecords,
                             const QString& FileName)
{
    QList<quint16> Memories;
    for (const TQKDevComp* C : Components)
        if (InfoLayoutOf(C->CompType) == TInfoLayout::ProtocolMemory)
            Memories.append(C->CompType);
    return QKProtocolFile::MemoryOfFile(FileName, Memories, ConfigRecords);
}

} // namespace

TQKLogIdentity TQKDevice::LogIdentity() const
{
    TQKLogIdentity Id;
    Id.DataFolder = DataFolder;
    Id.DeviceName = DeviceName;
    Id.DeviceType = DeviceType;
    Id.IdentNo = IdentNo;
    Id.Simulating = SimulatorActive();
    return Id;
}

void TQKDevice::ReportFileMessage(const QString& Text)
{
    if (OperatorHeld()) {
        // Told once, when what holds it is over.
        if (!FDeferredMessages.contains(Text))
            FDeferredMessages.append(Text);
        return;
    }
    DebugLog(Text);
    if (OperatorMessage)
        OperatorMessage->ShowFileMessage(Text);
}

void TQKDevice::OpenOnlineLog()
{
    // Frames still waiting belong to the log they came in with.
    FlushLog();
    if (OnStartLogging)
        OnStartLogging(this);
    SetSessionStart(NowSeconds() - DeviceClockOffset);
    BuildConfigRecords();
    if (FileNamePanel)
        FileNamePanel->SetText(QString());
    const TQKFileResult R =
        LogWriter.OpenOnlineLog(LogIdentity(), SessionStart, ConfigRecords, CorrectedStartTime);
    LogFolder = LogWriter.LogFolder();
    LogFileName = LogWriter.LogFileName();
    if (R.Ok && QKLogNames::WritesOnlineLog(DeviceType)) {
        GPSTimePending.store(0);
        if (FileNamePanel)
            FileNamePanel->SetText(LogFileName + QKLogNames::LogExt);
        if (CreateHeaderfile)
            Comments().AddHeaderComment(Comments().CommentsFileName());
    }
    if (!R.Ok)
        ReportFileMessage(R.Message);
    if (OnFileChanged)
        OnFileChanged(LogFolder + LogFileName + QKLogNames::LogExt);
}

bool TQKDevice::LogOpen() const
{
    return LogWriter.IsOpen();
}

void TQKDevice::CloseFailedLog(const QString& Message)
{
    // A log that cannot be written is closed, so that it is not shown as
    // being written, and the operator is told once.
    LogWriter.CloseLog();
    if (FileNamePanel)
        FileNamePanel->SetText(QString());
    ReportFileMessage(Message + QStringLiteral("; the session goes on without a log"));
}

void TQKDevice::FlushLog()
{
    // The next batch counts from this write, whoever asked for it.
    FramesSinceFlush = 0;
    if (!LogWriter.IsOpen()) {
        // Without a log nothing waits for it: a log opened later starts
        // with the frames that come after it.
        DataRing.SetFlushIndex(DataRing.WriteIndex());
        return;
    }
    if (GPSTimePending.exchange(0) == 1) {
        CorrectedStartTime =
            Trunc((SessionStart - (GPSTimeOffset - DeviceClockOffset)) * SecondsPerDay) / SecondsPerDay;
        LogWriter.SetCorrectedStartTime(CorrectedStartTime);
    }
    int FlushIndex = DataRing.FlushIndex();
    // Up to a lost frame still asked for: the frames behind it wait for it.
    const bool Ok = LogWriter.FlushLog(
        [this](int Slot) -> std::optional<QByteArray> {
            if (DataRing.IsGap(Slot))
                return std::nullopt;
            return DataRing.Slot(Slot);
        },
        TQKDataRing::RingSize, FlushIndex, DataRing.SettledEnd(FlushIndex));
    DataRing.SetFlushIndex(FlushIndex);
    if (!Ok)
        CloseFailedLog(LogWriter.LastError());
}

void TQKDevice::WriteGapRecord(qint64 LastRxTick, qint64 NowTick, int WrapCount)
{
    const quint32 N = TQKLogWriter::GapSamples(LastRxTick, NowTick, WrapCount, Interval);
    // No samples missed, no record: a gap of none would mark nothing.
    if (N > 0 && !LogWriter.WriteGapRecord(N))
        CloseFailedLog(LogWriter.LastError());
    LastSampleTime = SessionStart + SampleCount / SecondsPerDay;
    AddGapSamples(int(N));
}

bool TQKDevice::WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime)
{
    const QByteArray Config = ConfigRecords;
    const TQKFileResult R = TQKLogWriter::WriteOfflineLog(
        LogIdentity(), Config, MemoryData, RecordSize, StartTime, [this, StartTime](const QString& Qkc) {
            if (CreateHeaderfile)
                TQKCommentsFile::WriteHeaderComment(
                    Qkc, StartTime, TQKCommentsFile::TemplateText(HeaderTemplate(DataFolder)), true);
        });
    if (!R.Ok)
        ReportFileMessage(R.Message);
    return R.Ok;
}

bool TQKDevice::WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                          TDateTime StartTime)
{
    TDeviceConfigSource Source(*this);
    const TQKFileResult R = TQKLogWriter::WriteOfflineLogWithConfig(
        LogIdentity(), Source, CoefficientBytes, MemoryData, RecordSize, StartTime,
        [this, StartTime](const QString& Qkc) {
            if (CreateHeaderfile)
                TQKCommentsFile::WriteHeaderComment(
                    Qkc, StartTime, TQKCommentsFile::TemplateText(HeaderTemplate(DataFolder)), true);
        });
    if (!R.Ok)
        ReportFileMessage(R.Message);
    return R.Ok;
}

bool TQKDevice::OfflineLogExists(const QString& TimeText) const
{
    return TQKLogWriter::OfflineLogExists(LogIdentity(), TimeText);
}

void TQKDevice::WriteSimFile()
{
    const QString ShortName = DeviceTypeRow(DeviceType).ShortName;
    const TQKFileResult R =
        TQKLogWriter::WriteSimFile(DataFolder, ShortName, DeviceType, IdentNo, SessionStart, ConfigRecords);
    if (!R.Ok) {
        ReportFileMessage(R.Message);
        return;
    }
    const QString Entry = QKLogNames::SimEntry(ShortName, IdentNo);
    if (!SimNames.contains(Entry))
        SimNames.append(Entry);
    if (OnSimulationAdded)
        OnSimulationAdded(Entry);
}

bool TQKDevice::SimFileKnown() const
{
    return SimNames.contains(QKLogNames::SimEntry(DeviceTypeRow(DeviceType).ShortName, IdentNo));
}

QByteArray TQKDevice::ReplayReply(const QByteArray& Payload)
{
    return ReplayFile ? ReplayFile->ReplayReply(Payload) : QByteArray();
}

bool TQKDevice::OpenLogFile(const QString& FileName)
{
    auto Reader = std::make_unique<TQKLogReader>();
    if (!Reader->Open(FileName)) {
        ReportFileMessage(Reader->Message());
        return false;
    }
    if (!Reader->Message().isEmpty())
        ReportFileMessage(Reader->Message());
    Busy = true;
    Replaying = true;
    ReplayFile = std::move(Reader);
    LogFolder = ReplayFile->Folder();
    LogFileName = ReplayFile->FileName();
    const QString Ext = ReplayFile->Ext();
    const TQKLogHeader& Header = ReplayFile->Header();
    SetSessionStart(Header.StartTime);
    HeaderKind = int(Header.Kind);
    CorrectedStartTime = Header.Kind == TQKHeaderKind::Online ? Header.CorrectedStartTime : SessionStart;
    GPSTimeOffset = Header.Kind == TQKHeaderKind::Online ? SessionStart - CorrectedStartTime : 0;
    if (OnFileChanged)
        OnFileChanged(LogFolder + LogFileName + Ext);
    DeviceType = Header.DeviceType;
    const TDeviceTypeRow Row = DeviceTypeRow(DeviceType);
    DeviceName = (Header.SimFlag ? QString::fromLatin1(QKLogNames::SimPrefix) : QString()) + Row.ShortName;
    // As at a connect: the replay estimates the battery level as the session did.
    TotalCurrent = Row.BaseCurrent;
    IdentNo = Header.IdentNo;
    ReadConfiguration();
    if (FileNamePanel)
        FileNamePanel->SetText(LogFileName + Ext);
    UpdateInfoPanel();
    if (ReplayFile->IsLog())
        ReplayOpenedFile();
    BuildConfigRecords();
    if (QKProtocolFile::IsProtocolFileExt(Ext))
        OpenedProtocol = {LogFolder + LogFileName + Ext,
                          ProtocolMemoryOfFile(Components, ConfigRecords, LogFolder + LogFileName + Ext)};
    MonitoringAllowed = !IsControllingDeviceType(DeviceType);
    Comments().EnableSetComment(MonitoringAllowed);
    if (MonitoringAllowed) {
        SwitchView(0);
    } else {
        // An opened protocol file is shown by the memory whose rows it holds.
        CurrentComponent = OpenedProtocol.MemoryType
                               ? FindComponent(OpenedProtocol.MemoryType)
                               : FindFirstComponentOf(ControllingStartTypes(DeviceType));
        EnterControllingMode();
    }
    Comments().LoadComments();
    Busy = false;
    if (AfterOpeningFile)
        AfterOpeningFile(this);
    GPSDataOut().ShowGPSPanelWithFixes();
    BringValueWindowsToFront();
    return true;
}

void TQKDevice::ReplayOpenedFile()
{
    struct TFlagGuard
    {
        bool& Flag;
        ~TFlagGuard() { Flag = false; }
    } Guard{FReplay.Replaying}, DeferGuard{FReplay.CalibrationDeferred};
    FReplay.Replaying = true;
    // Nothing reads a calibrated value while the frames go in, unless a view
    // or the controlling mode is up: then each sample is calibrated as it
    // comes.
    const std::vector<std::vector<TQKDevCompMonitoring*>> Levels =
        Views().ControllingMode || Views().View != vwNone ? std::vector<std::vector<TQKDevCompMonitoring*>>()
                                                          : CalibrationLevels();
    FReplay.CalibrationDeferred = !Levels.empty();
    std::vector<int> From;
    for (const std::vector<TQKDevCompMonitoring*>& Level : Levels)
        for (const TQKDevCompMonitoring* C : Level)
            From.push_back(C->Values.Count());
    FReplay.BatteryShown = false;
    FReplay.BatteryDebug.clear();
    FReplay.Decoders = Channels;
    FReplay.StatusHandlers.clear();
    std::copy_if(Components.begin(), Components.end(), std::back_inserter(FReplay.StatusHandlers),
                 [](const TQKDevComp* C) { return C->HandlesStatus; });
    // One buffer for every frame: a copy of its own per frame was a
    // noticeable part of a long replay.
    QByteArray Frame;
    std::optional<TQKListPrefault> Prefault;
    // A long file's channels are calibrated while its records go in.
    std::optional<TQKReplayCalibration> Calibration;
    bool Followed = false;
    int TellFollowerAt = 0;
    const auto RecordsAdded = [this, &Prefault, &Calibration, &Followed, &TellFollowerAt] {
        const int Count = TimeStamps.Count();
        if (Prefault)
            Prefault->Added(Count);
        if (Calibration)
            Calibration->Added(Count);
        if (Followed && Count >= TellFollowerAt) {
            TellFollowerAt = Count + TQKReplayCalibration::Step;
            ReplayFollower->Final(*Calibration);
        }
    };
    bool FirstFrame = true;
    const TQKReplayResult R = ReplayFile->ReplayLog(
        [this, &Frame, &Prefault, &Calibration, &Levels, &From, &FirstFrame, &Followed,
         &RecordsAdded](QByteArrayView Payload, qint64 Offset) {
            if (std::exchange(FirstFrame, false)) {
                const int Expected = ExpectedReplayRecords(Payload.size(), Offset);
                if (Expected && FReplay.CalibrationDeferred) {
                    Calibration.emplace(Levels, From, &TimeStamps);
                    if (ReplayFollower)
                        Calibration->SkipExtremes();
                    Calibration->Follow(Expected);
                    std::erase_if(FReplay.Decoders, [&](const TQKDevCompMonitoring* C) {
                        return Calibration->MakesOwnRecords(C);
                    });
                    Followed = ReplayFollower && ReplayFollower->Begin(*this);
                }
                // The lists the frames fill; those the calibration makes get
                // their pages on its threads, as their records come. A
                // followed replay's lists hold only a window of records, so
                // few pages are made, and none of them far ahead.
                if (Expected && !Followed)
                    PrefaultReplayLists(Prefault, Expected);
            }
            // Frames of one file are mostly of one size.
            if (Frame.size() != Payload.size())
                Frame.resize(Payload.size());
            if (!Payload.isEmpty())
                std::memcpy(Frame.data(), Payload.data(), size_t(Payload.size()));
            if (DebugActive() && Offset < ReplayDumpBytes)
                DebugLog(QString::number(CursorSample) + QStringLiteral(" <") + BytesToDump(Frame));
            ProcessDataFrame(Frame);
            RecordsAdded();
        },
        [this, &RecordsAdded](quint32 Samples) {
            AddGapSamples(int(Samples));
            RecordsAdded();
        });
    Prefault.reset();
    FReplay.Replaying = false;
    FReplay.Decoders.clear();
    FReplay.StatusHandlers.clear();
    if (FReplay.CalibrationDeferred) {
        FReplay.CalibrationDeferred = false;
        if (Calibration)
            Calibration->Finish();
        else
            TQKReplayCalibration::Calibrate(Levels, From);
    }
    if (Followed)
        ReplayFollower->End();
    if (FReplay.BatteryShown) {
        FReplay.BatteryShown = false;
        TQKBatteryDisplay Last = Battery.Display();
        Last.DebugText = std::exchange(FReplay.BatteryDebug, QString());
        ShowBatteryOnComponent(Last);
    }
    if (!R.Complete)
        ReportFileMessage(R.Message);
}

void TQKDevice::ForgetReplayedRecords(int Below)
{
    TimeStamps.ForgetBelow(Below);
    for (TQKDevCompMonitoring* C : Channels)
        C->Values.ForgetBelow(Below);
}

int TQKDevice::ExpectedReplayRecords(qint64 PayloadSize, qint64 Offset) const
{
    // As many samples as records of the first one's size fill the rest of
    // the file: never more than its data records, unless shorter ones follow.
    const qint64 Size = QFileInfo(ReplayFile->Folder() + ReplayFile->FileName() + ReplayFile->Ext()).size();
    const qint64 Records = (Size - Offset) / (PayloadSize + 2);
    if (Records < TQKReplayCalibration::SamplesPerThread || Records > std::numeric_limits<int>::max() / 2)
        return 0;
    return TimeStamps.Count() + int(Records);
}

void TQKDevice::PrefaultReplayLists(std::optional<TQKListPrefault>& Prefault, int End)
{
    // The thread needs a processor of its own: on fewer, it only takes time
    // from the replay and the calibration, which then make the pages as they write.
    if (AvailableProcessors() < ProcessorsForPrefault)
        return;
    // The pages are made only a little ahead of the samples.
    std::vector<TQKMessDataList*> Lists{&TimeStamps};
    for (TQKDevCompMonitoring* C : FReplay.Decoders)
        Lists.push_back(&C->Values);
    Prefault.emplace(
        Lists, TimeStamps.Count(), End,
        std::clamp(AvailableProcessors() / ProcessorsPerPageThread, 1, TQKListPrefault::MaxThreads));
}

std::vector<std::vector<TQKDevCompMonitoring*>> TQKDevice::CalibrationLevels() const
{
    std::vector<std::vector<TQKDevCompMonitoring*>> Levels;
    std::vector<int> LevelOf(size_t(Channels.size()), 0);
    for (size_t I = 0; I < Channels.size(); ++I) {
        TQKDevCompMonitoring* C = Channels[I];
        int Level = 0;
        if (const TQKLinkedComponent* Links = LinkedComponent(C)) {
            for (int K = 0; K < CompLinkKinds; ++K) {
                TQKDevComp* Input = ReadsLink(TCompLink(K)) ? Links->GetLink(TCompLink(K)) : nullptr;
                if (!Input || !dynamic_cast<TQKDevCompMonitoring*>(Input))
                    continue;
                // Sample by sample an input after the channel is read before it is
                // calibrated: only the old order gives that result.
                const auto Before = Channels.cbegin() + std::ptrdiff_t(I);
                const auto Found = std::find(Channels.cbegin(), Before, Input);
                if (Found == Before)
                    return {};
                Level = std::max(Level, LevelOf[size_t(Found - Channels.cbegin())] + 1);
            }
        }
        LevelOf[I] = Level;
        if (size_t(Level) >= Levels.size())
            Levels.resize(size_t(Level) + 1);
        Levels[size_t(Level)].push_back(C);
    }
    return Levels;
}

void TQKDevice::CloseLogFile()
{
    ResetDevice();
    CloseLog();
    ReplayFile.reset();
}

void TQKDevice::CloseLog()
{
    LogWriter.CloseLog();
}

bool TQKDevice::SaveManipulatedFile()
{
    TQKManipulatedFile File;
    File.LogFolder = LogFolder;
    File.LogFileName = LogFileName;
    File.DeviceName = DeviceName;
    File.IdentNo = IdentNo;
    File.SessionStart = SessionStart;
    File.FileModified = FileModified;
    if (FileModified)
        BuildConfigRecords();
    QString Message;
    const TQKSaveResult R = TQKManipulatedFileSaver::SaveManipulatedFile(
        File, ConfigRecords,
        [this] { return SaveQuestion ? SaveQuestion->AskSaveManipulatedFiles() : TQKSaveAnswer::Save; },
        &Message);
    LogFileName = File.LogFileName;
    FileModified = File.FileModified;
    if (R == TQKSaveResult::Failed)
        ReportFileMessage(Message);
    return R != TQKSaveResult::Cancelled && R != TQKSaveResult::Failed;
}
