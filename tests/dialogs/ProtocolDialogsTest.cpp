// The protocol memory dialogs on a simulated sampler: the instrument's
// records read into the protocol file and listed newest first, Addon Data
// entered and kept across sessions, the warning before clearing a memory
// that was not read completely, the records added when a programme ends,
// and the Addon Data form's limits.

#include "../components/TypesFakeDevice.h"
#include "../device/SimTestFiles.h"
#include "DialogTestSupport.h"

#include "comp/QKControllingFormFactory.h"
#include "interfaces/QKProtocolHostIntf.h"
#include "memories/QKProtocolMemories.h"
#include "protocols/QKProtocolFile.h"
#include "protocols/QKfo140Controlling.h"
#include "protocols/QKfo140Zusatzdaten.h"
#include "protocols/QKfo155Controlling.h"
#include "protocols/QKfo156Controlling.h"
#include "report/QKdmPrint.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <set>

namespace {

constexpr quint16 ZovDeviceType = 12;

// The fake device with the protocol services, whose commands the simulated
// instrument answers. Block reads at chosen offsets fail or come back short.
class TProtocolDevice : public TTypesDevice, public TQKProtocolHostIntf
{
  public:
    using TTypesDevice::TTypesDevice;

    int SendCommand(const QByteArray& Payload) override
    {
        Sent.push_back(Payload);
        if (!Connected)
            return 5;
        const bool BlockRead = Payload.size() >= 7 && quint8(Payload[2]) == cmdReadProtocolBlock;
        const quint32 Offset = BlockRead ? quint32(GetLongBE(Payload, 4)) : 0;
        if (BlockRead && Failing.count(Offset))
            return 2;
        FLastReply = PayloadOf(Core.HandleCommand(BuildFrame(Payload), 45000.0));
        if (BlockRead && Short.count(Offset))
            FLastReply.chop(32);
        return FLastReply.size() >= 3 ? 1 : 5;
    }

    QString LogFolder() const override { return Folder; }
    QString DeviceName() const override { return QStringLiteral("ZOV"); }
    QByteArray ConfigRecords() const override { return Config; }
    bool SimulatorActive() const override { return true; }
    TOpenedProtocolFile OpenedProtocolFile() const override { return {}; }
    void PrintProtocol(const QString& TemplateName, const std::function<void(TdmPrint&)>& Setup) override
    {
        Printed << TemplateName;
        if (!HasTemplates)
            return;
        Module = std::make_unique<TdmPrint>();
        Setup(*Module);
    }

    TQKSimCore Core;
    QString Folder;
    QByteArray Config = QByteArray("\x01\x04\x00\x0c\x01\x00", 6);
    std::set<quint32> Failing, Short;
    QStringList Printed;
    bool HasTemplates = true;
    std::unique_ptr<TdmPrint> Module;
};

// Runs Answer on the next modal window once it is shown.
void OnNextModal(std::function<void(QWidget&)> Answer)
{
    auto* Poll = new QTimer;
    QObject::connect(Poll, &QTimer::timeout, [Poll, Answer] {
        if (QWidget* W = QApplication::activeModalWidget()) {
            Poll->stop();
            Poll->deleteLater();
            Answer(*W);
        }
    });
    Poll->start(10);
}

void Drain()
{
    for (int I = 0; I < 3; ++I) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A typed character that has no key of its own.
void TypeChar(QWidget* W, QChar C)
{
    QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
    QApplication::sendEvent(W, &Press);
}

QString LabelText(QWidget& W, const char* Name)
{
    auto* L = W.findChild<QLabel*>(QLatin1String(Name));
    return L ? L->text() : QStringLiteral("<no label>");
}

class ProtocolDialogs : public ::testing::Test
{
  protected:
    ProtocolDialogs()
    {
        RegisterControllingDialogs();
        Device.Factory = TQKControllingFormFactory::Instance();
        Device.Controlling = true;
        Device.CurrentView = vwControlling;
        Device.Connected = true;
        Device.Type = ZovDeviceType;
        Device.Folder = Dir.filePath("Logfiles/ZOV_1234/");
        Diagram.setGeometry(40, 50, 700, 540);
        Device.SetCurrentForm(&Diagram);
    }
    ~ProtocolDialogs() override
    {
        Device.Comps.clear();
        Drain();
    }

    // The instrument with its protocol memory of Type, and the memory's component.
    template <class T> std::unique_ptr<T> Sampler(quint16 Type)
    {
        LoadCore(Device.Core, TSimFileBuilder(ZovDeviceType, 1234).Listed(Type));
        auto C = std::make_unique<T>(Device);
        Device.Comps = {C.get()};
        return C;
    }
    // Opened as a row click does, with its deferred start done.
    template <class D> D* Open(TQKDevComp& C)
    {
        Device.SelectComponent(&C);
        C.OpenControllingForm();
        Drain();
        return dynamic_cast<D*>(C.ControllingForm);
    }
    // A new session's dialog: the old one is released first.
    template <class D> D* Reopen(TQKDevComp& C)
    {
        C.ReleaseControllingForm();
        Device.SetCurrentForm(&Diagram);
        Drain();
        return Open<D>(C);
    }
    QString FileName() const { return Device.Folder + "ZOV_1234.qkp"; }
    QByteArray FileBytes() const
    {
        QFile F(FileName());
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    static QStringList Column(QTreeWidget* L, int C)
    {
        QStringList R;
        for (int I = 0; I < L->topLevelItemCount(); ++I)
            R << L->topLevelItem(I)->text(C);
        return R;
    }
    // The Addon Data form of the selected row, filled and closed with Button.
    static void AddonData(TQKfoProtocolControlling& D, int ListRow, const QString& Name, const QString& Text,
                          const char* Button = "Button3")
    {
        D.lvFile->setCurrentItem(D.lvFile->topLevelItem(ListRow));
        OnNextModal([=](QWidget& W) {
            auto* F = qobject_cast<TQKfoZusatzdaten*>(&W);
            ASSERT_NE(F, nullptr);
            F->edName->setText(Name);
            F->Memo1->setPlainText(Text);
            F->findChild<QPushButton*>(QLatin1String(Button))->click();
        });
        D.buOpenFile->click();
    }

    QTemporaryDir Dir;
    TProtocolDevice Device{Dir.filePath("Velmora3.INI")};
    TDiagramStandIn Diagram;
};

TEST_F(ProtocolDialogs, A140FileIsCreatedWithItsHeaderKeepsItsSizeAndItsAddonDataAcrossSessions)
{
    auto M = Sampler<TQK140>(140);
    auto* D = Open<TQKfo140Controlling>(*M);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Rows().size(), 28);
    EXPECT_EQ(LabelText(*D, "laRaw1"), "28");
    EXPECT_EQ(D->ProtocolFileName, FileName());
    const QByteArray Bytes = FileBytes();
    EXPECT_EQ(Bytes.left(14).toHex(' '), "01 0c 00 00 00 30 12 99 18 00 0c 04 d2 01");
    EXPECT_EQ(Bytes.mid(14, Device.Config.size()), Device.Config);
    EXPECT_EQ(Bytes.size(), 14 + Device.Config.size() + 28 * 464);
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_TRUE(D->buClearMemory->isEnabled());

    // Newest first, numbered from the oldest; the newest is shown.
    ASSERT_EQ(D->lvFile->topLevelItemCount(), 28);
    EXPECT_EQ(D->lvFile->topLevelItem(0)->text(0), "     028");
    EXPECT_EQ(D->lvFile->topLevelItem(27)->text(0), "     001");
    EXPECT_EQ(D->lvFile->topLevelItem(0)->text(1), FormatDateTime("yyyy-mm-dd", D->Rows().last().StartTime));
    EXPECT_EQ(D->lvFile->topLevelItem(0)->text(2), "08:24:00");
    EXPECT_EQ(D->lvFile->columnWidth(1), 95);
    // The simulated records are in metres: depths converted, captions in "[m]:".
    EXPECT_EQ(LabelText(*D, "laStartD"), FormatFloatDot("0.00", (20.0 + 27) * 1.019716));
    EXPECT_EQ(LabelText(*D, "laZeroP"), "0.50");
    EXPECT_EQ(LabelText(*D, "caStartD"), "Start Depth [m]:");
    EXPECT_EQ(LabelText(*D, "laMeldung1"), "v_max exceeded") << "record 28 has the $02 flag";
    EXPECT_EQ(LabelText(*D, "laMeldung2"), "");
    D->lvFile->setCurrentItem(D->lvFile->topLevelItem(1));
    EXPECT_EQ(LabelText(*D, "laMeldung1"), "");
    EXPECT_EQ(LabelText(*D, "laMeldung2"), "operation o.k.");

    AddonData(*D, 3, "Anna", "calm sea\nwind 3");
    EXPECT_EQ(D->Rows()[24].Person, "Anna");
    EXPECT_EQ(D->Rows()[24].Line2, "wind 3");
    EXPECT_EQ(Column(D->lvFile, 3).count("X"), 1);
    EXPECT_EQ(D->lvFile->currentItem(), D->lvFile->topLevelItem(3)) << "the selection stays";
    EXPECT_EQ(Device.Ini.ReadString("1234TQKfo140Controlling", "Person", ""), "Anna");
    EXPECT_EQ(Device.Ini.ReadString("1234TQKfo140Controlling", "Text", ""), "calm sea||wind 3");
    EXPECT_EQ(FileBytes().size(), Bytes.size());

    // The next session: the file's rows, the instrument's records known.
    D = Reopen<TQKfo140Controlling>(*M);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Rows().size(), 28);
    EXPECT_EQ(FileBytes().size(), Bytes.size());
    EXPECT_EQ(D->Rows()[24].Person, "Anna");
    EXPECT_EQ(D->Rows()[24].Line1, "calm sea");
    EXPECT_EQ(D->LastText, "calm sea\r\nwind 3");

    // An empty row's form starts with the Addon Data entered last; Cancel keeps the row.
    D->lvFile->setCurrentItem(D->lvFile->topLevelItem(5));
    QString Prefilled;
    OnNextModal([&](QWidget& W) {
        auto* F = qobject_cast<TQKfoZusatzdaten*>(&W);
        Prefilled = F->edName->text() + "|" + F->Memo1->textCursor().selectedText();
        F->Button2->click();
    });
    D->buOpenFile->click();
    EXPECT_EQ(Prefilled, "Anna|calm sea\u2029wind 3");
    EXPECT_TRUE(QKProtocolText::IsEmpty(D->Rows()[22]));
}

TEST_F(ProtocolDialogs, ClearMemoryWarnsWhenTheLastReadingDidNotReadEverything)
{
    struct TCase
    {
        const char* What;
        std::set<quint32> Failing, Short;
        int Rows;
        bool Warned;
    } const Cases[] = {
        {"a complete reading", {}, {}, 28, false},
        {"a failed block", {128}, {}, 4, true},
        {"a short reply", {}, {256}, 8, true},
        {"a failed first block", {0}, {}, 0, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        QFile::remove(FileName());
        Device.Failing = C.Failing;
        Device.Short = C.Short;
        auto M = Sampler<TQK140>(140);
        auto* D = Open<TQKfo140Controlling>(*M);
        ASSERT_NE(D, nullptr);
        EXPECT_EQ(D->Rows().size(), C.Rows);
        Device.Questions.clear();
        Device.Sent.clear();
        Device.ConfirmAnswer = false;
        D->buClearMemory->click();
        ASSERT_EQ(Device.Questions.size(), 1u);
        EXPECT_TRUE(Device.Questions[0].endsWith("Do you really want to clear all Data ?"));
        EXPECT_EQ(Device.Questions[0].contains("lost"), C.Warned) << Device.Questions[0].toStdString();
        EXPECT_TRUE(Device.Sent.empty()) << "No clears nothing";
        M->ReleaseControllingForm();
        Device.SetCurrentForm(&Diagram);
        Drain();
    }

    // Yes clears the instrument; the rows and the file stay.
    Device.Failing.clear();
    Device.Short.clear();
    auto M = Sampler<TQK140>(140);
    auto* D = Open<TQKfo140Controlling>(*M);
    const qint64 Size = QFileInfo(FileName()).size();
    Device.ConfirmAnswer = true;
    Device.Sent.clear();
    D->buClearMemory->click();
    EXPECT_EQ(Device.Sent, std::vector<QByteArray>{CompPayload(140, cmdClearProtocol)});
    EXPECT_EQ(LabelText(*D, "laRaw1"), "0");
    EXPECT_EQ(D->Rows().size(), 28);
    EXPECT_EQ(QFileInfo(FileName()).size(), Size);
    // Offline the memory cannot be cleared, the records still completed.
    Device.Connected = false;
    D->BuEnabled(true);
    EXPECT_FALSE(D->buClearMemory->isEnabled());
    EXPECT_TRUE(D->buOpenFile->isEnabled());
}

TEST_F(ProtocolDialogs, FetchNewRecordsReadsTheRecordsOfTheEndedProgrammeOnlyIntoAnOpenDialog)
{
    auto M = Sampler<TQK155>(155);
    Device.SelectComponent(M.get());
    Device.Sent.clear();
    M->FetchNewRecords();
    EXPECT_TRUE(Device.Sent.empty()) << "no dialog, nothing read";

    auto* D = Open<TQKfo155Controlling>(*M);
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Rows().size(), 2);
    EXPECT_EQ(LabelText(*D, "laUeberschr"), "Time Programming");
    EXPECT_EQ(LabelText(*D, "laStartD_S"), "-");
    EXPECT_EQ(LabelText(*D, "laRunT_S"), "04:30:00");
    // A third mission ends.
    QByteArray& Memory = Device.Core.Memory.Protocol(155);
    Memory.replace(128, 64, Memory.mid(0, 64).replace(0, 3, Bytes({0x00, 0x00, 0x21})));
    Device.Sent.clear();
    M->FetchNewRecords();
    EXPECT_EQ(Device.Sent.size(), 1u) << "from the third record on";
    EXPECT_EQ(GetLongBE(Device.Sent[0], 4), 128);
    EXPECT_EQ(D->Rows().size(), 3);
    EXPECT_EQ(D->lvFile->topLevelItemCount(), 3);
    EXPECT_EQ(LabelText(*D, "laRaw1"), "3");
    EXPECT_EQ(QFileInfo(FileName()).size(), 14 + Device.Config.size() + 3 * 505)
        << "kept in the file at once";

    // While the Addon Data form is open the read waits until it closes.
    Memory.replace(192, 64, Memory.mid(0, 64).replace(0, 3, Bytes({0x00, 0x00, 0x22})));
    int RowsWhileOpen = -1;
    OnNextModal([&](QWidget& W) {
        M->FetchNewRecords();
        RowsWhileOpen = int(D->Rows().size());
        qobject_cast<TQKfoZusatzdaten*>(&W)->Button3->click();
    });
    D->buOpenFile->click();
    EXPECT_EQ(RowsWhileOpen, 3);
    EXPECT_EQ(D->Rows().size(), 4);
}

TEST_F(ProtocolDialogs, TheInjectionSamplersListIsReadAgainWhenItsProgrammeEnds)
{
    Device.Type = 15;
    auto M = Sampler<TQK156>(156);
    Device.Flags = 0x08;
    auto* D = Open<TQKfo156Controlling>(*M);
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Rows().size(), 2);
    EXPECT_EQ(D->lvFile->topLevelItem(0)->text(1), FormatDateTime("mm-dd-yyyy", D->Rows()[1].ProgStart));
    EXPECT_EQ(LabelText(*D, "laUeberschr"), "Time Programming");
    EXPECT_EQ(LabelText(*D, "laPIn_S"), "-");
    EXPECT_EQ(LabelText(*D, "laMeldung1"), "operation o.k.");

    QByteArray& Memory = Device.Core.Memory.Protocol(156);
    Memory.replace(128, 64, Memory.mid(64, 64).replace(0, 1, Bytes({0x28})));
    Device.Sent.clear();
    D->StatusChanged(0x08);
    EXPECT_TRUE(Device.Sent.empty()) << "still running";
    D->StatusChanged(0x00);
    EXPECT_EQ(D->Rows().size(), 3);
    EXPECT_EQ(QFileInfo(FileName()).size(), 14 + Device.Config.size() + 3 * 520);
    D->StatusChanged(0x00);
    EXPECT_EQ(D->Rows().size(), 3);
}

TEST_F(ProtocolDialogs, PrintHandsTheEditedRecordToItsReportAndStoresTheEditsWithoutATemplate)
{
    auto M = Sampler<TQK140>(140);
    auto* D = Open<TQKfo140Controlling>(*M);
    ASSERT_NE(D, nullptr);
    AddonData(*D, 0, "Ben", "first\nsecond", "Button1");
    ASSERT_EQ(Device.Printed, QStringList{"140.fr3"});
    ASSERT_TRUE(Device.Module);
    QString V;
    Device.Module->ds140GetValue("Name", V);
    EXPECT_EQ(V, "Ben");
    Device.Module->ds140GetValue("Zeile2", V);
    EXPECT_EQ(V, "second");
    EXPECT_EQ(Device.Module->DepthUnit, "[m]");
    EXPECT_EQ(Device.Module->MaxOD140, 0.0f) << "no pressure channel";

    Device.HasTemplates = false;
    AddonData(*D, 1, "Cleo", "x", "Button1");
    EXPECT_EQ(D->Rows()[26].Person, "Cleo");
    const TProtocolFileContents C = QKProtocolFile::Load(FileName(), 464, Device.Config);
    ASSERT_EQ(C.Rows.size(), 28);
    EXPECT_EQ(DecodeP140Row(C.Rows[26]).Person, "Cleo");
}

TEST_F(ProtocolDialogs, TheAddonDataFormKeepsFiveLinesOfSeventyStorableCharacters)
{
    P140Row R;
    R.Line1 = "one";
    R.Line3 = "three";
    R.Mode = 0x40;
    TQKfo140Zusatzdaten F(nullptr, R, Device, 0);
    F.DoAfterCreate();
    EXPECT_EQ(F.Label5->text(), "Probennahme durch:");
    EXPECT_EQ(F.Memo1->toPlainText(), "one\nthree") << "empty lines dropped";

    // Typing: no line beyond 70 bytes, no sixth line.
    F.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(F.Memo1, QString(80, 'a'));
    EXPECT_EQ(F.Memo1->document()->lastBlock().text().size(), 70);
    for (int I = 0; I < 5; ++I) {
        QTest::keyClick(F.Memo1, Qt::Key_Return);
        for (int K = 0; K < 40; ++K)
            TypeChar(F.Memo1, QChar(0xE4));
    }
    EXPECT_EQ(F.Memo1->document()->blockCount(), 5);
    EXPECT_EQ(F.Memo1->document()->lastBlock().text(), QString(70, QChar(0xE4))) << "one byte each";

    // A character the file cannot store is refused where it is typed, in the
    // memo and in the name; a paste holding one is refused whole.
    const QString Before = F.Memo1->toPlainText();
    for (const QChar C : {QChar(0x20AC), QChar(0x0141), QChar(0x4E2D)})
        TypeChar(F.Memo1, C);
    EXPECT_EQ(F.Memo1->toPlainText(), Before);
    F.Memo1->insertPlainText(QString("paste ") + QChar(0x0141));
    EXPECT_EQ(F.Memo1->toPlainText(), Before);
    F.edName->clear();
    F.edName->setFocus();
    for (const QChar C : QString("Ann") + QChar(0x0141) + QChar(0xE9))
        TypeChar(F.edName, C);
    EXPECT_EQ(F.edName->text(), QString("Ann") + QChar(0xE9));
    for (int K = 0; K < 80; ++K)
        TypeChar(F.edName, QChar(0xF6));
    EXPECT_EQ(F.edName->text().size(), 70);

    // Pasted text is cut when stored: six lines keep five, each to 70 characters.
    F.edName->setText(QString(70, QChar(0xF6)));
    F.Memo1->setPlainText("1\n2\n3\n4\n" + QString(75, 'b') + "\n6");
    EXPECT_EQ(F.Memo1->document()->blockCount(), 5);
    F.Button3Click();
    EXPECT_EQ(R.Person, QString(70, QChar(0xF6))) << R.Person.size() << " " << F.edName->text().size();
    EXPECT_EQ(R.Line2, "2");
    EXPECT_EQ(R.Line5, QString(70, 'b'));
    EXPECT_EQ(EncodeRow(R).size(), 464);
}

} // namespace
