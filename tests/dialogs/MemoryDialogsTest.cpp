// The memory dialogs against the simulated instrument: the file list of a
// data memory, reading the checked files into offline logs that an
// independent reader accepts and the program replays, a cancelled read of
// the whole memory, corrupt memories that are reported and never cleared,
// recording on and off, and the velocity files saved as text in both
// languages.

#include "../device/LogTestLayout.h"
#include "../device/SimReadoutHost.h"
#include "../device/SimTestFiles.h"
#include "DialogMessageReader.h"
#include "DialogTestSupport.h"

#include "files/QKLogNames.h"
#include "files/QKLogReader.h"
#include "files/QKLogWriter.h"
#include "interfaces/QKOfflineLogHostIntf.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "memories/QKDataMemories.h"
#include "memories/QKFileMemory139.h"
#include "memories/QKfo139Controlling.h"
#include "memories/QKfoDataMemory.h"
#include "sim/QKSimCore.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <set>

namespace {

// The fake device whose commands the simulated instrument answers, with
// offline logs written by the program's log writer into a data folder.
class TSimMemoryDevice : public TTypesDevice, public TQKOfflineLogHostIntf, public TQKScheduleHostIntf
{
  public:
    using TTypesDevice::TTypesDevice;

    int SendCommand(const QByteArray& Payload) override
    {
        Sent.push_back(Payload);
        BusyAtCommand.push_back(IsBusy);
        FReply.clear();
        if (OnCommand)
            OnCommand(Payload);
        if (!Connected || (Payload.size() >= 7 && Failing.count(quint32(GetLongBE(Payload, 4)))))
            return 5;
        FReply = PayloadOf(Core.HandleCommand(BuildFrame(Payload), Now));
        if (Transform)
            FReply = Transform(Payload, FReply);
        return FReply.size() >= 3 ? 1 : 5;
    }
    QByteArray LastReply() const override { return FReply; }
    quint16 IdentNo() const override { return 2002; }

    // --- TQKOfflineLogHostIntf ---
    int RecordSize() const override { return Core.Config().SimRecordSize; }
    int CountCoefficients() const override { return 0; }
    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) override
    {
        if (WriteFails)
            return false;
        const TQKFileResult R =
            TQKLogWriter::WriteOfflineLog(Identity(), Config, MemoryData, RecordSize(), StartTime);
        if (R.Ok)
            Written << R.FileName;
        return R.Ok;
    }
    bool WriteOfflineLogWithConfig(const QByteArray&, const QByteArray& MemoryData,
                                   TDateTime StartTime) override
    {
        return WriteOfflineLog(MemoryData, StartTime);
    }
    bool OfflineLogExists(const QString& TimeText) const override
    {
        return TQKLogWriter::OfflineLogExists(Identity(), TimeText);
    }

    // --- TQKScheduleHostIntf ---
    QString LogFolder() const override { return Data.path() + '/'; }
    QString LogFileName() const override { return {}; }
    QString DeviceName() const override { return QStringLiteral("WLM"); }
    QString DeviceLongName() const override { return {}; }
    void PrintSchedule(int) override {}
    QString ListFileProposal() const override { return {}; }
    bool SaveListToFile(const QStringList&, const QString&) override { return false; }

    TQKLogIdentity Identity() const { return SimMemoryIdentity(Data.path()); }
    QStringList OfflineLogs() const { return SimMemoryOfflineLogs(Data.path()); }
    int CommandsWithCode(quint8 Code) const
    {
        return int(std::count_if(Sent.begin(), Sent.end(), [Code](const QByteArray& P) {
            return P.size() >= 3 && quint8(P[2]) == Code;
        }));
    }

    TQKSimCore Core;
    TDateTime Now = 45000.5;
    QByteArray Config = QByteArray("\x01\x04\x00\x07\x01\x00", 6);
    QTemporaryDir Data;
    std::set<quint32> Failing;
    std::function<void(const QByteArray& Payload)> OnCommand;
    std::function<QByteArray(const QByteArray& Payload, const QByteArray& Reply)> Transform;
    std::vector<bool> BusyAtCommand;
    QStringList Written;
    bool WriteFails = false;

  private:
    QByteArray FReply;
};

constexpr int R = 6; // 106 (4 bytes), 109 (1), 104 (1)

class MemoryDialogs : public ::testing::Test
{
  protected:
    MemoryDialogs()
    {
        RegisterControllingDialogs();
        Device.Factory = TQKControllingFormFactory::Instance();
        Device.Controlling = true;
        Device.Connected = true;
        Device.CurrentView = vwControlling;
        Diagram.setGeometry(40, 50, 700, 540);
        Device.SetCurrentForm(&Diagram);
    }
    ~MemoryDialogs() override
    {
        Device.Comps.clear();
        Comps.clear();
        DialogTest_Drain();
    }
    static void DialogTest_Drain()
    {
        for (int I = 0; I < 3; ++I) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    void Load(quint16 Memory)
    {
        LoadCore(Device.Core,
                 TSimFileBuilder(7, 2002)
                     .Comp(106, Bytes({6, 8}) + Single(1))
                     .Comp(109, Bytes({10}))
                     .Comp(104, Bytes({11, 3}))
                     .Listed(Memory),
                 Device.Now);
    }
    template <class C, class D> D* Open()
    {
        auto Comp = std::make_unique<C>(Device);
        Device.Comps.append(Comp.get());
        Comps.push_back(std::move(Comp));
        Comps.back()->OpenControllingForm();
        DialogTest_Drain();
        auto* Dialog = dynamic_cast<D*>(Comps.back()->ControllingForm);
        if (Dialog)
            Dialog->Confirm = [this](const QString& Q) {
                Questions << Q;
                return Answer;
            };
        return Dialog;
    }
    static QString Label(QWidget* D, int N)
    {
        auto* L = D->findChild<QLabel*>(QStringLiteral("laRaw%1").arg(N));
        return L ? L->text() : QString();
    }
    // The memory's dialog opened afresh, its instrument answering through Transform.
    template <class C>
    TQKfoDataMemory* Reopen(quint16 Type,
                            std::function<QByteArray(const QByteArray&, const QByteArray&)> Transform)
    {
        Device.Comps.clear();
        Comps.clear();
        DialogTest_Drain();
        Messages.clear();
        Questions.clear();
        Device.Sent.clear();
        Device.Written.clear();
        Load(Type);
        Device.Transform = std::move(Transform);
        return Open<C, TQKfoDataMemory>();
    }
    static QStringList Rows(QTreeWidget* List, int Column)
    {
        QStringList S;
        for (int K = 0; K < List->topLevelItemCount(); ++K)
            S << List->topLevelItem(K)->text(Column);
        return S;
    }

    QTemporaryDir Dir;
    TSimMemoryDevice Device{Dir.filePath("Velmora3.INI")};
    TDiagramStandIn Diagram;
    std::vector<std::unique_ptr<TQKDevComp>> Comps;
    QStringList Messages, Questions;
    TDialogMessageReader DialogMessages{Messages};
    bool Answer = true;
};

TEST_F(MemoryDialogs, ListsTheThreeFilesReadsTheCheckedOnesIntoOfflineLogsAndShowsThemSaved)
{
    Load(118);
    auto* D = Open<TQK118, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    const quint32 Size = quint32(GetLongBE(Ask(Device.Core, 118, 0), 4));
    EXPECT_EQ(Label(D, 1), QString::number(Size));
    EXPECT_EQ(Label(D, 2), QString::number(2378 * R));
    EXPECT_EQ(Label(D, 3), QString::number(Size - 2378 * R));
    EXPECT_EQ(Rows(D->lvDir, 1),
              (QStringList{QString::number(2088 * R), QString::number(268 * R), QString::number(22 * R)}));
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(D->lvDir->topLevelItem(K)->checkState(0), Qt::Checked);
    EXPECT_TRUE(D->buReadChecked->isEnabled());
    EXPECT_FALSE(Device.IsBusy);

    // The second file is left out by the operator.
    D->lvDir->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    int MaxProgress = 0;
    bool CancelShown = false;
    Device.OnCommand = [&](const QByteArray&) {
        MaxProgress = qMax(MaxProgress, D->pb1->value());
        CancelShown = CancelShown || D->buReadChecked->text() == "Cancel";
    };
    D->buReadChecked->click();
    EXPECT_TRUE(CancelShown);
    EXPECT_GT(MaxProgress, 0);
    EXPECT_EQ(D->pb1->value(), 0);
    EXPECT_EQ(D->buReadChecked->text(), "Read Selected Files");
    ASSERT_EQ(Device.Written.size(), 2);
    const int Records[] = {2088 - 2, 22 - 2}; // two header records each
    for (int K = 0; K < 2; ++K) {
        QFile F(Device.Written[K]);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray B = F.readAll();
        const auto Recs = LogLayout::Records(B, 14 + int(Device.Config.size()));
        EXPECT_EQ(int(Recs.size()), Records[K]);
        for (const auto& Rec : Recs)
            EXPECT_EQ(Rec.Data.size(), 2 + R);
        TQKLogReader Reader;
        ASSERT_TRUE(Reader.Open(Device.Written[K])) << Reader.Message().toStdString();
        const TQKReplayResult Replay = Reader.ReplayLog([](QByteArrayView, qint64) {}, [](quint32) {});
        EXPECT_TRUE(Replay.Complete);
        EXPECT_EQ(Replay.DataRecords, Records[K]);
    }
    EXPECT_EQ(D->lvDir->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(D->lvDir->topLevelItem(2)->checkState(0), Qt::Unchecked);

    // Unsaved files make the clear question warn; No clears nothing.
    Answer = false;
    D->buClearMemory->click();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].endsWith("There are still unsaved Files !!!"));
    D->lvDir->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Answer = true;
    D->buReadChecked->click();
    ASSERT_EQ(Device.Written.size(), 3);
    D->buClearMemory->click();
    EXPECT_EQ(Questions.back(), "Do you really want to clear all Data ?");
    EXPECT_EQ(Device.CommandsWithCode(cmdClearMemory), 1);
    EXPECT_EQ(D->lvDir->topLevelItemCount(), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(MemoryDialogs, AReopenedDialogShowsSavedFilesUncheckedAlsoWithASuffixedLog)
{
    Load(118);
    auto* D = Open<TQK118, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    D->buReadChecked->click();
    ASSERT_EQ(Device.Written.size(), 3);
    // A second read-out of the last file gets a suffix; the first log goes.
    D->lvDir->topLevelItem(2)->setCheckState(0, Qt::Checked);
    D->buReadChecked->click();
    ASSERT_EQ(Device.Written.size(), 4);
    ASSERT_TRUE(QFile::remove(Device.Written[2]));
    D->GetMemDir();
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(D->lvDir->topLevelItem(K)->checkState(0), Qt::Unchecked) << K;
}

TEST_F(MemoryDialogs, CancellingTheWholeMemoryReadWritesNothingAndRestoresTheButton)
{
    Load(118);
    auto* D = Open<TQK118, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    int Blocks = 0;
    Device.OnCommand = [&](const QByteArray& P) {
        if (quint8(P[2]) == cmdReadMemoryBlock && ++Blocks == 20)
            D->buReadData->click(); // the operator clicks "Cancel" during the read
    };
    D->buReadData->click();
    EXPECT_EQ(Questions.value(0), "Are you sure to read the complete Memory\r\ninto one single File ???");
    EXPECT_EQ(Blocks, 20);
    EXPECT_TRUE(Device.Written.isEmpty());
    EXPECT_TRUE(Device.OfflineLogs().isEmpty());
    EXPECT_EQ(D->buReadData->text(), "Read complete Memory");
    EXPECT_TRUE(D->buReadData->isEnabled());
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_EQ(D->pb1->value(), 0);

    // Uncancelled: the whole memory, used or not, in one log of the present configuration.
    Device.OnCommand = nullptr;
    Blocks = 0;
    D->buReadData->click();
    ASSERT_EQ(Device.Written.size(), 1);
    QFile F(Device.Written[0]);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray B = F.readAll();
    EXPECT_EQ(B.mid(14, Device.Config.size()), Device.Config);
    // The simulated memory answers the block at the end of the used bytes shorter.
    const quint32 Size = quint32(GetLongBE(Ask(Device.Core, 118, 0), 4));
    const int Records = int(LogLayout::Records(B, 14 + int(Device.Config.size())).size());
    EXPECT_GE(Records, int((Size - 128) / R));
    EXPECT_LE(Records, int(Size / R));
    EXPECT_EQ(D->buReadData->text(), "Read complete Memory");
}

TEST_F(MemoryDialogs, ACorruptMemoryIsReportedTheWalkStopsAndNothingIsCleared)
{
    struct TCase
    {
        const char* Name;
        std::function<QByteArray(const QByteArray& Payload, const QByteArray& Reply)> Transform;
        int Rows;
    };
    // The header of the second file (at 2088 R) gets another next address.
    auto SecondPointsTo = [](quint32 Next) {
        return [Next](const QByteArray& P, const QByteArray& Reply) {
            if (quint8(P[2]) != cmdReadMemoryBlock || quint32(GetLongBE(P, 4)) != 2088 * R)
                return Reply;
            QByteArray X = Reply;
            X.replace(7, 4, LongToBE(qint32(Next)));
            return X;
        };
    };
    const TCase Cases[] = {
        {"backwards", SecondPointsTo(100), 1},
        {"to itself", SecondPointsTo(2088 * R), 1},
        {"beyond the size", SecondPointsTo(0x7FFFFFF0), 1},
        {"more used than the size",
         [](const QByteArray& P, const QByteArray& Reply) {
             if (quint8(P[2]) != cmdGetMemoryUsed)
                 return Reply;
             QByteArray X = Reply;
             X.replace(3, 4, LongToBE(0x7FFFFFF0));
             return X;
         },
         0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* D = Reopen<TQK118>(118, C.Transform);
        ASSERT_NE(D, nullptr);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].contains("inconsistent")) << Messages[0].toStdString();
        EXPECT_EQ(D->lvDir->topLevelItemCount(), C.Rows);
        EXPECT_EQ(Device.CommandsWithCode(cmdClearMemory), 0);
        EXPECT_TRUE(Questions.isEmpty());
        EXPECT_FALSE(Device.IsBusy);
        EXPECT_LT(Device.Sent.size(), 10u) << "the walk ends";
    }
}

// A directory that may not list every file: a failed read is reported, and
// "Clear Memory" asks about unsaved files even when every listed one is saved.
TEST_F(MemoryDialogs, AnIncompleteDirectoryIsReportedAndClearingItWarnsOfUnsavedFiles)
{
    auto BlockPointsTo = [](quint32 Address, quint32 Next) {
        return [Address, Next](const QByteArray& P, const QByteArray& Reply) {
            if (quint8(P[2]) != cmdReadMemoryBlock || quint32(GetLongBE(P, 4)) != Address)
                return Reply;
            QByteArray X = Reply;
            X.replace(7, 4, LongToBE(qint32(Next)));
            return X;
        };
    };
    auto UsedBeyondTheSize = [](const QByteArray& P, const QByteArray& Reply) {
        if (quint8(P[2]) != cmdGetMemoryUsed)
            return Reply;
        QByteArray X = Reply;
        X.replace(3, 4, LongToBE(0x7FFFFFF0));
        return X;
    };
    struct TCase
    {
        const char* Name;
        quint16 Type;
        std::set<quint32> Failing;
        std::function<QByteArray(const QByteArray&, const QByteArray&)> Transform;
        int Rows;
        const char* Said; // in the one message, or nullptr for none
    };
    const TCase Cases[] = {
        {"a failed block read", 118, {2088 * R}, nullptr, 1, "directory failed"},
        {"a pointer beyond the memory", 118, {}, BlockPointsTo(2088 * R, 0x7FFFFFF0), 1, "inconsistent"},
        {"more used than the size", 118, {}, UsedBeyondTheSize, 0, "inconsistent"},
        {"146: the first pointer beyond the memory", 146, {}, BlockPointsTo(0, 0x7FFFFFF0), 0, nullptr},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Device.Failing = C.Failing;
        Answer = true;
        TQKfoDataMemory* D =
            C.Type == 146 ? Reopen<TQK146>(146, C.Transform) : Reopen<TQK118>(118, C.Transform);
        ASSERT_NE(D, nullptr);
        if (D->buRecordingOnOff && D->buRecordingOnOff->text() == "Deactivate Recording")
            D->buRecordingOnOff->click(); // the directory is read once recording is off
        ASSERT_EQ(Messages.size(), C.Said ? 1 : 0) << Messages.join('|').toStdString();
        if (C.Said) {
            EXPECT_TRUE(Messages[0].contains(C.Said)) << Messages[0].toStdString();
        }
        ASSERT_EQ(D->lvDir->topLevelItemCount(), C.Rows);
        Device.Failing.clear();
        D->buReadChecked->click();
        EXPECT_FALSE(D->Readout().Directory.Entries.isEmpty() && C.Rows > 0);
        for (const MemDirEntry& E : D->Readout().Directory.Entries)
            EXPECT_TRUE(E.Saved);
        Answer = false;
        D->buClearMemory->click();
        EXPECT_EQ(Questions.value(Questions.size() - 1),
                  "Do you really want to clear all Data ?\r\nThere are still unsaved Files !!!");
        EXPECT_EQ(Device.CommandsWithCode(cmdClearMemory), 0);
        EXPECT_FALSE(Device.IsBusy);
    }
}

// "Read complete Memory" reads every block of the memory whatever the used
// count says, so a memory with a damaged count is rescued; a memory size no
// memory has is refused before anything is held for it.
TEST_F(MemoryDialogs, ReadingTheCompleteMemoryReadsEveryBlockWhateverTheUsedCount)
{
    auto Patch = [](quint8 Code, int Pos, quint32 Value) {
        return [=](const QByteArray& P, const QByteArray& Reply) {
            if (quint8(P[2]) != Code)
                return Reply;
            QByteArray X = Reply;
            X.replace(Pos - 1, 4, LongToBE(qint32(Value)));
            return X;
        };
    };
    Load(118);
    const QByteArray Info = Ask(Device.Core, 118, 0);
    const quint32 Size = quint32(GetLongBE(Info, 4));
    const int Block = GetWordBE(Info, 8);
    ASSERT_GT(Block, 0);
    struct TCase
    {
        const char* Name;
        std::function<QByteArray(const QByteArray&, const QByteArray&)> Transform;
        int Blocks;  // asked for by the read
        int Records; // in the written log, -1 for none written
    };
    const TCase Cases[] = {
        {"more used than the size", Patch(cmdGetMemoryUsed, 4, 0x7FFFFFF0), int((Size + Block - 1) / Block),
         int(Size / R)},
        {"nothing used", Patch(cmdGetMemoryUsed, 4, 0), int((Size + Block - 1) / Block), int(Size / R)},
        {"a size no memory has", Patch(cmdGetInfo, 4, 0xFFFFFFF0), 0, -1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* D = Reopen<TQK118>(118, C.Transform);
        ASSERT_NE(D, nullptr);
        const int Before = Device.CommandsWithCode(cmdReadMemoryBlock);
        const int Said = int(Messages.size());
        Answer = true;
        D->buReadData->click();
        EXPECT_EQ(Device.CommandsWithCode(cmdReadMemoryBlock) - Before, C.Blocks);
        EXPECT_FALSE(Messages.join('|').contains("holds no data"));
        if (C.Records < 0) {
            EXPECT_TRUE(Device.Written.isEmpty());
            EXPECT_EQ(int(Messages.size()), Said + 1);
        } else {
            ASSERT_EQ(Device.Written.size(), 1) << Messages.join('|').toStdString();
            QFile F(Device.Written[0]);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            // The simulated memory answers the block at the end of the used bytes shorter.
            const int Records = int(LogLayout::Records(F.readAll(), 14 + int(Device.Config.size())).size());
            EXPECT_GE(Records, C.Records - Block / R);
            EXPECT_LE(Records, C.Records);
        }
        EXPECT_EQ(Device.CommandsWithCode(cmdClearMemory), 0)
            << "an inconsistent memory is never cleared by itself";
        EXPECT_EQ(D->buReadData->text(), "Read complete Memory");
        EXPECT_FALSE(Device.IsBusy);
    }
}

TEST_F(MemoryDialogs, ABlockReplyForAnotherAddressOrAGoneConnectionEndsTheReadWithoutAFile)
{
    Load(118);
    auto* D = Open<TQK118, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    Device.Transform = [](const QByteArray& P, const QByteArray& Reply) {
        if (quint8(P[2]) == cmdReadMemoryBlock && quint32(GetLongBE(P, 4)) == 12 + 128 * 3)
            return Reply.left(3) + LongToBE(0) + Reply.mid(7); // echoes the wrong address
        return Reply;
    };
    D->buReadChecked->click();
    EXPECT_TRUE(Device.Written.isEmpty());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("failed")) << Messages[0].toStdString();
    EXPECT_EQ(D->lvDir->topLevelItem(0)->checkState(0), Qt::Checked);

    Device.Transform = nullptr;
    int Blocks = 0;
    Device.OnCommand = [&](const QByteArray& P) {
        if (quint8(P[2]) == cmdReadMemoryBlock && ++Blocks == 5)
            Device.Connected = false;
    };
    D->buReadData->click();
    EXPECT_EQ(Blocks, 5) << "no block is asked for once the connection is gone";
    EXPECT_TRUE(Device.Written.isEmpty());
    EXPECT_EQ(D->buReadData->text(), "Read complete Memory");
    EXPECT_FALSE(D->buReadData->isEnabled());
}

TEST_F(MemoryDialogs, AFileWhoseLogCouldNotBeWrittenStaysUnsaved)
{
    Load(118);
    auto* D = Open<TQK118, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    Device.WriteFails = true;
    D->buReadChecked->click();
    EXPECT_EQ(D->lvDir->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(D->Readout().HasUnsavedFiles());
    EXPECT_EQ(D->buReadChecked->text(), "Read Selected Files");
    EXPECT_FALSE(Device.IsBusy);
}

TEST_F(MemoryDialogs, SizesOfZeroAreRefusedWithAMessageAndNothingIsRead)
{
    // The information reply of the memory says: blocks of 0 bytes.
    auto ZeroBlocks = [](const QByteArray& P, const QByteArray& Reply) {
        if (quint8(P[2]) != cmdGetInfo)
            return Reply;
        QByteArray X = Reply;
        X.replace(7, 2, WordToBE(0));
        return X;
    };
    Load(118);
    Device.Transform = ZeroBlocks;
    auto* D = Open<TQK118, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("block size of 0")) << Messages[0].toStdString();
    EXPECT_EQ(Device.CommandsWithCode(cmdReadMemoryBlock), 0);
    D->buReadData->click();
    EXPECT_EQ(Messages.size(), 2);
    EXPECT_EQ(Device.CommandsWithCode(cmdReadMemoryBlock), 0);
    EXPECT_TRUE(Device.Written.isEmpty());

    // A velocity memory with files of 0 bytes.
    Device.Comps.clear();
    Comps.clear();
    DialogTest_Drain();
    Messages.clear();
    Load(139);
    Device.Transform = [](const QByteArray& P, const QByteArray& Reply) {
        if (quint8(P[2]) != cmdGetInfo)
            return Reply;
        QByteArray X = Reply;
        X.replace(5, 2, WordToBE(0));
        return X;
    };
    auto* V = Open<TQK139, TQKfo139Controlling>();
    ASSERT_NE(V, nullptr);
    EXPECT_EQ(Label(V, 2), "0");
    V->cbFiles->setCurrentIndex(0);
    V->cbFilesChange();
    EXPECT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Device.CommandsWithCode(cmdReadFileBlock), 0);
    EXPECT_FALSE(Device.IsBusy);
}

TEST_F(MemoryDialogs, RecordingMemoryReadsNoDirectoryWhileRecordingAndRereadsItWhenSwitchedOff)
{
    Load(132);
    auto* D = Open<TQK132, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    auto* M = dynamic_cast<TQK132*>(Comps.back().get());
    ASSERT_TRUE(M->RecordingActive());
    EXPECT_EQ(D->laActiveInactive->text(), "Recording ACTIVE");
    EXPECT_EQ(D->buRecordingOnOff->text(), "Deactivate Recording");
    EXPECT_EQ(D->lvDir->topLevelItemCount(), 0);
    EXPECT_EQ(Device.CommandsWithCode(cmdReadMemoryBlock), 0);
    EXPECT_FALSE(D->buReadChecked->isEnabled());
    EXPECT_FALSE(D->buClearMemory->isEnabled());
    EXPECT_TRUE(D->buRecordingOnOff->isEnabled());

    D->buRecordingOnOff->click();
    EXPECT_EQ(Questions.value(0), "Do you really want to deactivate recording ?");
    EXPECT_FALSE(M->RecordingActive());
    EXPECT_EQ(D->laActiveInactive->text(), "Recording INACTIVE");
    EXPECT_EQ(D->buRecordingOnOff->text(), "Activate Recording");
    EXPECT_GE(D->lvDir->topLevelItemCount(), 2);
    EXPECT_TRUE(D->buReadChecked->isEnabled());

    D->buRecordingOnOff->click();
    EXPECT_TRUE(M->RecordingActive());
    EXPECT_EQ(Questions.size(), 1) << "switching on asks nothing";
    EXPECT_FALSE(D->buReadChecked->isEnabled());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(MemoryDialogs, Memory133AsksForTheBytesUsedOncePerChangeOfItsStatusBit)
{
    Load(133);
    auto* D = Open<TQK133, TQKfoDataMemory>();
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->lvDir, nullptr);
    EXPECT_EQ(D->buReadData, nullptr);
    auto* M = dynamic_cast<TQK133*>(Comps.back().get());
    M->Selected = true;
    const int Before = Device.CommandsWithCode(cmdGetMemoryUsed);
    for (quint8 Status : {quint8(msMemoryChanged | msRecording), quint8(msMemoryChanged | msRecording),
                          quint8(msRecording), quint8(msMemoryChanged | msRecording)})
        M->HandleStatus(Frame(Status, {}));
    EXPECT_EQ(Device.CommandsWithCode(cmdGetMemoryUsed) - Before, 2);
    EXPECT_FALSE(Device.IsBusy);
}

// --- velocity files ---

TEST_F(MemoryDialogs, TheSimulatedVelocityFilesShowAsWholeRecordsInTimeOrder)
{
    Load(139);
    auto* D = Open<TQK139, TQKfo139Controlling>();
    ASSERT_NE(D, nullptr);
    D->cbFiles->setCurrentIndex(0);
    D->cbFilesChange();
    // 800 bytes a file, 8 bytes a record: the simulator fills the first files completely.
    ASSERT_EQ(D->lvFile->topLevelItemCount(), 100);
    const QList<VelocityRecord>& R = D->Memory()->Files[0];
    for (int K = 0; K < R.size(); ++K) {
        EXPECT_GT(R[K].Time, Device.Now - 200) << K;
        EXPECT_LT(R[K].Time, Device.Now) << K;
        EXPECT_TRUE(R[K].Velocity >= 0 && R[K].Velocity < 2) << K << " " << R[K].Velocity;
        if (K > 0)
            EXPECT_LT(R[K].Time, R[K - 1].Time) << "each entry is older than the one before: " << K;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

const char* const GoldenEnglish = "WLM_2002\n"
                                  "File 01\n"
                                  "No.  Date\t Time      Velocity [m/s]\n"
                                  "001  2026-12-15  08:30:05  1.2340\n"
                                  "002  2026-12-15  08:30:06  0.0000\n"
                                  "\n"
                                  "\n"
                                  "WLM_2002\n"
                                  "File 03\n"
                                  "No.  Date\t Time      Velocity [m/s]\n"
                                  "001  2026-01-02  03:04:05  0.0070\n"
                                  "\n";

const char* const GoldenGerman = "WLM_2002\n"
                                 "Datei 01\n"
                                 "Nr.  Datum\t Uhrzeit   Geschwindigkeit [m/s]\n"
                                 "001  15.12.2026  08:30:05  1.2340\n"
                                 "002  15.12.2026  08:30:06  0.0000\n"
                                 "\n"
                                 "\n"
                                 "WLM_2002\n"
                                 "Datei 03\n"
                                 "Nr.  Datum\t Uhrzeit   Geschwindigkeit [m/s]\n"
                                 "001  02.01.2026  03:04:05  0.0070\n"
                                 "\n";

class VelocityDialog : public MemoryDialogs
{
  protected:
    void SetUp() override
    {
        Load(139);
        QByteArray& Files = Device.Core.Memory.FileMemory();
        Files.fill('\0');
        const QByteArray File1 = VelocityRecordBytes({0x05, 0x30, 0x08, 0x15, 0x12, 0x26}, 1234) +
                                 VelocityRecordBytes({0x06, 0x30, 0x08, 0x15, 0x12, 0x26}, 0);
        Files.replace(0, File1.size(), File1);
        const QByteArray File3 = VelocityRecordBytes({0x05, 0x04, 0x03, 0x02, 0x01, 0x26}, 7);
        Files.replace(1600, File3.size(), File3);
        D = Open<TQK139, TQKfo139Controlling>();
        ASSERT_NE(D, nullptr);
        ASSERT_NE(D->Memory(), nullptr);
        Device.BusyAtCommand.clear();
        D->ChooseSaveFile = [this](const QString& Folder, const QString& Proposed) {
            Proposals << Folder + Proposed;
            return Target;
        };
        D->ConfirmWarning = [this](const QString& W) {
            Warnings << W;
            return Answer;
        };
    }
    // Files 4 to 40 are empty: each adds its empty line.
    static QByteArray Golden(const char* Text) { return QByteArray(Text) + QByteArray(37, '\n'); }
    QByteArray Saved() const
    {
        QFile F(Target);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    TQKfo139Controlling* D = nullptr;
    QString Target = Device.Data.filePath("velocity.txt");
    QStringList Proposals, Warnings;
};

TEST_F(VelocityDialog, SaveAllFilesWritesTheGoldenTextInEitherLanguage)
{
    auto* M = dynamic_cast<TQK139*>(Comps.back().get());
    EXPECT_EQ(Label(D, 1), "40");
    EXPECT_EQ(Label(D, 2), "100");
    EXPECT_EQ(D->cbFiles->count(), 40);
    EXPECT_EQ(D->cbFiles->itemText(0), "File 01");
    M->Selected = true;

    D->buSaveAllFiles->click();
    EXPECT_EQ(Saved(), Golden(GoldenEnglish));
    EXPECT_EQ(Proposals.value(0), Device.Data.path() + "/WLM_2002_2026-12-15_08-30-05_All");
    EXPECT_TRUE(Warnings.isEmpty());
    for (bool B : Device.BusyAtCommand)
        EXPECT_TRUE(B) << "every file is read with Busy set";
    EXPECT_FALSE(Device.IsBusy);

    // The instrument switches to German; the file exists and is overwritten on OK.
    M->HandleStatus(Frame(msGermanTexts, {}));
    EXPECT_EQ(D->lvFile->headerItem()->text(1), "Datum");
    Device.Sent.clear();
    D->buSaveAllFiles->click();
    for (const QByteArray& P : Device.Sent) {
        const quint32 A = quint32(GetLongBE(P, 4));
        EXPECT_FALSE(A < 800 || (A >= 1600 && A < 2400)) << "files with records are not read again: " << A;
    }
    EXPECT_EQ(Warnings.value(0), "File already exists.\r\noverride?");
    EXPECT_EQ(Saved(), Golden(GoldenGerman));
    Answer = false;
    M->HandleStatus(Frame(0, {}));
    D->buSaveAllFiles->click();
    EXPECT_EQ(Saved(), Golden(GoldenGerman)) << "Cancel keeps the file";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(VelocityDialog, ShowsAFileOnSelectionAndSavesOrDeletesTheSelectedOne)
{
    D->cbFiles->setCurrentIndex(0);
    D->cbFilesChange();
    ASSERT_EQ(D->lvFile->topLevelItemCount(), 2);
    EXPECT_EQ(Rows(D->lvFile, 0), (QStringList{"001", "002"}));
    EXPECT_EQ(Rows(D->lvFile, 1), (QStringList{"2026-12-15", "2026-12-15"}));
    EXPECT_EQ(Rows(D->lvFile, 2), (QStringList{"08:30:05", "08:30:06"}));
    EXPECT_EQ(Rows(D->lvFile, 3), (QStringList{"1.2340", "0.0000"}));

    D->buSaveSelectedFile->click();
    EXPECT_EQ(Proposals.value(0), Device.Data.path() + "/WLM_2002_2026-12-15_08-30-05_File01");
    EXPECT_TRUE(Saved().startsWith("WLM_2002\nFile 01\n"));

    D->cbFiles->setCurrentIndex(1);
    D->cbFilesChange();
    EXPECT_EQ(D->lvFile->topLevelItemCount(), 0);
    D->buSaveSelectedFile->click();
    EXPECT_EQ(Messages.value(0), "File is empty");

    D->cbFiles->setCurrentIndex(0);
    D->buClearSelectedFile->click();
    EXPECT_EQ(Questions.value(0), "Do you really want to clear all Data ?");
    EXPECT_TRUE(D->Memory()->Files[0].isEmpty());
    EXPECT_EQ(D->lvFile->topLevelItemCount(), 0);
    EXPECT_EQ(Device.CommandsWithCode(cmdDeleteFile), 1);
}

TEST_F(VelocityDialog, AFailedBlockReadIsReportedAndTheOtherFilesAreStillSaved)
{
    Device.Failing = {1600 + 128};
    D->buSaveAllFiles->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("File 03")) << Messages[0].toStdString();
    EXPECT_TRUE(Saved().startsWith("WLM_2002\nFile 01\n"));
    EXPECT_FALSE(Saved().contains("File 03"));
    EXPECT_FALSE(Device.IsBusy);
}

} // namespace

namespace {

TEST_F(VelocityDialog, AFileThatCouldNotBeReadShowsNoRecordsOfTheFileBefore)
{
    const QByteArray File40 = VelocityRecordBytes({0x05, 0x04, 0x03, 0x02, 0x01, 0x26}, 9);
    Device.Core.Memory.FileMemory().replace(39 * 800, File40.size(), File40);
    // The operator picks the files with the keyboard in the drop-down.
    D->cbFiles->setFocus();
    QTest::keyClick(D->cbFiles, Qt::Key_Home);
    ASSERT_EQ(D->cbFiles->currentIndex(), 0);
    ASSERT_EQ(D->lvFile->topLevelItemCount(), 2);
    Device.Failing = {39 * 800};
    QTest::keyClick(D->cbFiles, Qt::Key_End);
    ASSERT_EQ(D->cbFiles->currentIndex(), 39);
    EXPECT_EQ(D->lvFile->topLevelItemCount(), 0) << "file 01's records under file 40";
    EXPECT_TRUE(Messages.value(0).contains("File 40")) << Messages.join('|').toStdString();

    // Read once it answers again.
    Device.Failing.clear();
    QTest::keyClick(D->cbFiles, Qt::Key_Up);
    QTest::keyClick(D->cbFiles, Qt::Key_Down);
    EXPECT_EQ(Rows(D->lvFile, 3), QStringList{"0.0090"});
}

} // namespace
