/*
 * Runs the dialog of a data memory in the forms Variant describes: with or without a file
 * directory, with or without a recording switch. The constructor creates only the controls the
 * variant has, so pointers to the others stay null. Work goes through FReadout, which talks to the
 * instrument by way of FHost: first the bytes used, then the header, then the directory. A read
 * shows its start button as Cancel while FReadButton is set, and Cancelled is the flag FHost
 * watches for it. Querying marks the count query of GetBytesUsed, which runs outside the dialog's
 * own commands.
 */
#include "memories/QKfoDataMemory.h"

#include "base/QKCommandGuard.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKRowPaint.h"
#include "memories/QKDataMemories.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString ClearQuestion = QStringLiteral("Do you really want to clear all Data ?");
const QString ClearUnsavedQuestion =
    QStringLiteral("Do you really want to clear all Data ?\r\nThere are still unsaved Files !!!");
const QString ReadAllQuestion =
    QStringLiteral("Are you sure to read the complete Memory\r\ninto one single File ???");
const QString DeactivateQuestion = QStringLiteral("Do you really want to deactivate recording ?");
const QString CancelCaption = QStringLiteral("Cancel");

constexpr int FileColumnWidth = 220;
constexpr int SizeColumnWidth = 83;
// Each row keeps its index in Directory.Entries here.
constexpr int RowIndexRole = Qt::UserRole;

// Image 0: an offline log of the file exists; image 1: not yet saved.
QIcon SavedIcon(bool Saved)
{
    if (Saved)
        return QIcon(QPixmap::fromImage(CheckMarkImage()));
    QPixmap P(14, 14);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(Qt::darkRed);
    G.setBrush(QColor(0xE0, 0x40, 0x30));
    G.drawEllipse(QRectF(2.5, 2.5, 9, 9));
    return QIcon(P);
}

// Null is accepted because SwitchActiveInactive passes the result of findChild straight in.
void SetTextColor(QLabel* L, const QColor& C)
{
    if (!L)
        return;
    QPalette P = L->palette();
    P.setColor(QPalette::WindowText, C);
    L->setPalette(P);
}

} // namespace

TQKfoDataMemory::TQKfoDataMemory(TQKDataMemory& AComp, const TQKMemoryVariant& Variant)
    : TQKfoControlling(AComp), QKMemory(&AComp), Variant(Variant), FHost(*this, Cancelled)
{
    SetHelpText(QStringLiteral("MEMORY"));
    AddValueLabel(QStringLiteral("laRaw1"), QStringLiteral("bytes Memory size"));
    AddValueLabel(QStringLiteral("laRaw2"), QStringLiteral("bytes Memory used"));
    AddValueLabel(QStringLiteral("laRaw3"), QStringLiteral("bytes Memory free"));
    if (Variant.HasRecording) {
        laActiveInactive = AddCaption(QString());
        laActiveInactive->setObjectName(QStringLiteral("laActiveInactive"));
        buRecordingOnOff =
            AddButton(QStringLiteral("buRecordingOnOff"), QStringLiteral("Deactivate Recording"));
        connect(buRecordingOnOff, &QPushButton::clicked, this, [this] { buRecordingOnOffClick(); });
    }
    buClearMemory = AddButton(QStringLiteral("buClearMemory"), QStringLiteral("Clear Memory"));
    connect(buClearMemory, &QPushButton::clicked, this, [this] { buClearMemoryClick(); });
    if (Variant.HasDirectory) {
        buReadData = AddButton(QStringLiteral("buReadData"), QStringLiteral("Read complete Memory"));
        buReadChecked = AddButton(QStringLiteral("buReadChecked"), QStringLiteral("Read Selected Files"));
        // ReadClicked stands between button and handler, since the same button cancels a running
        // read.
        connect(buReadData, &QPushButton::clicked, this,
                [this] { ReadClicked(buReadData, [this] { buReadDataClick(); }); });
        connect(buReadChecked, &QPushButton::clicked, this,
                [this] { ReadClicked(buReadChecked, [this] { buReadCheckedClick(); }); });

        lvDir = new QTreeWidget(paLeft);
        lvDir->setObjectName(QStringLiteral("lvDir"));
        lvDir->setColumnCount(2);
        lvDir->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Size")});
        lvDir->setRootIsDecorated(false);
        lvDir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lvDir->setSelectionBehavior(QAbstractItemView::SelectRows);
        lvDir->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QFont F(QStringLiteral("Arial"));
        F.setBold(true);
        lvDir->setFont(F);
        lvDir->header()->setStretchLastSection(false);
        lvDir->setColumnWidth(0, FileColumnWidth);
        lvDir->setColumnWidth(1, SizeColumnWidth);
        LeftLayout()->addWidget(lvDir, 1);

        pb1 = FHost.CreateProgressBar(paLeft);
        LeftLayout()->addWidget(pb1);
    } else {
        LeftLayout()->addStretch(1);
    }
    for (QPushButton* B : {buClearMemory, buReadData, buReadChecked, buRecordingOnOff})
        if (B)
            B->setEnabled(false);

    Confirm = [this](const QString& Q) {
        return QMessageBox::question(this, windowTitle(), Q, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // Must exist before ShowCounts, which takes its numbers from the read-out.
    FReadout = std::make_unique<TQKMemoryReadout>(FHost, Variant, AComp.MemorySize, AComp.BlockSize,
                                                  FHost.CountCoefficients());
    ShowCounts();
    if (Variant.HasRecording)
        SwitchActiveInactive();
    PostDeferredStart();
}

TQKfoDataMemory::~TQKfoDataMemory() = default;

// False also when the component is gone or the memory has no recording.
bool TQKfoDataMemory::RecordingActive() const
{
    const auto* R = Comp ? dynamic_cast<const TQKRecordingMemory*>(QKMemory) : nullptr;
    return R && R->RecordingActive();
}

void TQKfoDataMemory::EnableCommandControls(bool Enable)
{
    const bool On = Enable && DeviceConnected();
    // Clearing and reading are locked while a recording runs; switching the recording stays
    // possible, as it is the way out of that state.
    const bool MayRead = On && !(Variant.HasRecording && RecordingActive());
    buClearMemory->setEnabled(MayRead);
    if (buReadData)
        buReadData->setEnabled(MayRead);
    if (buReadChecked)
        buReadChecked->setEnabled(MayRead);
    if (lvDir && !Variant.HasRecording)
        lvDir->setEnabled(On);
    if (buRecordingOnOff)
        buRecordingOnOff->setEnabled(On);
    // A running read keeps its "Cancel".
    if (FReadButton)
        FReadButton->setEnabled(true);
}

void TQKfoDataMemory::Start()
{
    if (!DeviceConnected())
        return;
    TQKCommandGuard Guard(*this);
    if (Variant.HasRecording)
        SwitchActiveInactive();
    Readout().Used = 0;
    // An overfull memory is reported and nothing more is read; the memory
    // stays as it is until the operator clears it.
    if (!Readout().GetMemoryUsed())
        return;
    ShowCounts();
    if (!Readout().ComputeHeader())
        return;
    // While recording, the directory is left unread; RefreshAfterRecording fetches it once
    // recording is switched off.
    if (Variant.HasDirectory && !(Variant.HasRecording && RecordingActive()))
        GetMemDir();
}

void TQKfoDataMemory::ShowCounts()
{
    SetRawLabel(1, QString::number(Readout().MemorySize));
    SetRawLabel(2, QString::number(Readout().Used));
    // Signed 64-bit, so an overfull memory shows a negative rest: 1000 bytes with 1200 used give
    // -200 instead of wrapping round.
    SetRawLabel(3, QString::number(qint64(Readout().MemorySize) - qint64(Readout().Used)));
}

void TQKfoDataMemory::GetMemDir()
{
    if (!Comp)
        return;
    Readout().GetMemDir();
    ShowDirectory();
}

void TQKfoDataMemory::ShowDirectory()
{
    if (!lvDir)
        return;
    lvDir->clear();
    const QList<MemDirEntry>& E = Readout().Directory.Entries;
    for (int K = 0; K < E.size(); ++K) {
        auto* Row = new QTreeWidgetItem(lvDir);
        Row->setText(0, QStringLiteral("  ") + QKMemoryDirectory::TimeText(E[K].StartTime));
        Row->setText(1, QString::number(E[K].Size));
        Row->setData(0, RowIndexRole, K);
        Row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Unsaved files start checked, so Read Selected Files takes exactly those unless the user
        // changes the choice.
        Row->setCheckState(0, E[K].Saved ? Qt::Unchecked : Qt::Checked);
        Row->setIcon(0, SavedIcon(E[K].Saved));
    }
    if (lvDir->topLevelItemCount() > 0)
        lvDir->setCurrentItem(lvDir->topLevelItem(0));
}

// Unchecking keeps the next Read Selected Files from reading the file again. The table must exist,
// so call this only for a variant with a directory.
void TQKfoDataMemory::MarkSaved(int Row)
{
    QTreeWidgetItem* Item = lvDir->topLevelItem(Row);
    if (!Item)
        return;
    Item->setIcon(0, SavedIcon(true));
    Item->setCheckState(0, Qt::Unchecked);
}

void TQKfoDataMemory::buClearMemoryClick()
{
    if (!Comp || (!Variant.HasDirectory && Querying))
        return;
    const bool Unsaved = Variant.HasDirectory && Readout().HasUnsavedFiles();
    if (Confirm && Confirm(Unsaved ? ClearUnsavedQuestion : ClearQuestion))
        ClearMemory();
}

void TQKfoDataMemory::ClearMemory()
{
    TQKCommandGuard Guard(*this);
    // On failure the counts and the list stay as they were.
    if (!Readout().ClearMemory())
        return;
    ShowCounts();
    if (lvDir)
        lvDir->clear();
}

// Three cases: with no read running the handler starts, a click on the reading button cancels, and
// a click on the other read button is ignored.
void TQKfoDataMemory::ReadClicked(QPushButton* Button, const std::function<void()>& Handler)
{
    // While a read runs its button cancels it.
    if (FReadButton) {
        if (FReadButton == Button)
            buCancelClick();
        return;
    }
    Handler();
}

void TQKfoDataMemory::buReadDataClick()
{
    if (Comp && Confirm && Confirm(ReadAllQuestion))
        ReadAllData();
}

// Pairs with EndRead on every way out, or the button would stay a Cancel button. Cancelled is set
// back because the cancel of an earlier read would otherwise end this one too.
void TQKfoDataMemory::BeginRead(QPushButton* Button)
{
    FReadButton = Button;
    FSavedCaption = Button->text();
    Button->setText(CancelCaption);
    Button->setEnabled(true);
    Cancelled = false;
}

// Clearing FReadButton makes the next click a start again and lets EnableCommandControls treat the
// button like the others.
void TQKfoDataMemory::EndRead()
{
    pb1->setValue(0);
    FReadButton->setText(FSavedCaption);
    FReadButton = nullptr;
}

void TQKfoDataMemory::ReadAllData()
{
    TQKCommandGuard Guard(*this);
    BeginRead(buReadData);
    Readout().ReadAllData(NowDateTime());
    EndRead();
}

// Reads the checked files in row order. Written marks the row and goes on, Nothing goes on without
// marking, and any other result ends the run. With three checked files and a failure at the
// second, the first is marked saved and the last two stay checked for another try.
void TQKfoDataMemory::buReadCheckedClick()
{
    if (!Comp)
        return;
    TQKCommandGuard Guard(*this);
    BeginRead(buReadChecked);
    for (int Row = 0; Row < lvDir->topLevelItemCount(); ++Row) {
        QTreeWidgetItem* Item = lvDir->topLevelItem(Row);
        if (Item->checkState(0) != Qt::Checked)
            continue;
        const TQKMemoryReadout::TReadResult R = Readout().ReadFile(Item->data(0, RowIndexRole).toInt());
        pb1->setValue(0);
        if (R == TQKMemoryReadout::TReadResult::Written)
            MarkSaved(Row);
        else if (R != TQKMemoryReadout::TReadResult::Nothing)
            break;
        // Tested after MarkSaved, so a file completed just before the cancel still counts as
        // saved.
        if (Cancelled)
            break;
    }
    EndRead();
}

void TQKfoDataMemory::SwitchActiveInactive()
{
    // The label and the recording button are created together, so this one test covers both.
    if (!laActiveInactive)
        return;
    const bool Active = RecordingActive();
    laActiveInactive->setText(Active ? QStringLiteral("Recording ACTIVE")
                                     : QStringLiteral("Recording INACTIVE"));
    SetTextColor(laActiveInactive, Active ? Qt::red : Qt::black);
    buRecordingOnOff->setText(Active ? QStringLiteral("Deactivate Recording")
                                     : QStringLiteral("Activate Recording"));
    const QColor Counts = Active ? Qt::gray : palette().color(QPalette::WindowText);
    SetTextColor(findChild<QLabel*>(QStringLiteral("laRaw2")), Counts);
    SetTextColor(findChild<QLabel*>(QStringLiteral("laRaw3")), Counts);
}

void TQKfoDataMemory::ChangeRecordingActiveInactive()
{
    SwitchActiveInactive();
}

// Only the result 1 counts as carried out; a missing component gives false without sending.
bool TQKfoDataMemory::SendMemoryCommand(quint8 Code)
{
    return Comp && SendCommand(QKMemory->CommandPayload(Code)) == 1;
}

// Repeats the order of Start: without a valid byte count the header is not computed, and without
// the header no directory is read.
void TQKfoDataMemory::RefreshAfterRecording()
{
    if (!Readout().GetMemoryUsed())
        return;
    ShowCounts();
    if (Variant.HasDirectory && Readout().ComputeHeader())
        GetMemDir();
}

void TQKfoDataMemory::buRecordingOnOffClick()
{
    if (!Comp || (!Variant.HasDirectory && Querying))
        return;
    auto* Memory = dynamic_cast<TQKRecordingMemory*>(QKMemory);
    if (!Memory)
        return;
    {
        TQKCommandGuard Guard(*this);
        if (Memory->RecordingActive()) {
            // Evaluated left to right: the command goes out only after a Yes, and the component's
            // state changes only once the command has succeeded.
            if (Confirm && Confirm(DeactivateQuestion) && SendMemoryCommand(cmdRecordingOff)) {
                Memory->SetRecordingActive(false);
                Memory->RepaintRecordingButton();
                RefreshAfterRecording();
            }
        } else if (SendMemoryCommand(cmdRecordingOn)) {
            Memory->SetRecordingActive(true);
            Memory->RepaintRecordingButton();
        }
    }
    // Runs after a No or a failed command as well; the display then shows the unchanged state of
    // the component.
    if (Comp)
        SwitchActiveInactive();
}

void TQKfoDataMemory::GetBytesUsed()
{
    // A command of this dialog is on its way: it updates the counts itself.
    if (!Comp || !DeviceConnected() || Querying || SequenceRunning())
        return;
    // Keeps a second query from starting inside this one and makes the clear and recording buttons
    // ignore clicks in variants without a directory.
    Querying = true;
    if (Readout().GetMemoryUsed())
        ShowCounts();
    // Reset whether or not the query succeeded; left set, it would block every later count query.
    Querying = false;
}
