/*
 * Shows and manages the velocity files stored in the instrument. Start builds FMemory from the
 * component's file count and sizes; until then SelectedFile returns 0 and nothing is read, saved
 * or deleted. Records travel from the instrument into FMemory through ReadFile or ReadAllFiles,
 * and ShowFile and AddFileToString only use what is held there, for the table and for the saved
 * text. File numbers count from 1, while the combo box and the lists in FMemory count from 0. A
 * read can outlive the component, so Comp is tested again after it.
 */
#include "memories/QKfo139Controlling.h"

#include "base/QKCommandGuard.h"
#include "comp/QKDeviceContext.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "memories/QKFileMemory139.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString ClearQuestion = QStringLiteral("Do you really want to clear all Data ?");
const QString EmptyFile = QStringLiteral("File is empty");
const QString OverwriteWarning = QStringLiteral("File already exists.\r\noverride?");
constexpr int ColumnWidths[] = {44, 83, 60, 100};
constexpr int VisibleFiles = 20;

// At least two digits: 3 gives 03, 12 gives 12 and 100 gives 100.
QString FileNo(int N)
{
    return QString::asprintf("%2.2d", N);
}

} // namespace

TQKfo139Controlling::TQKfo139Controlling(TQK139& AComp)
    : TQKfoControlling(AComp), QK139(&AComp), FHost(*this, FCancel)
{
    SetHelpText(QStringLiteral("MEMORY FOR PALQ"));
    AddValueLabel(QStringLiteral("laRaw1"), QStringLiteral("files in Memory"));
    AddValueLabel(QStringLiteral("laRaw2"), QStringLiteral("data sets per file"));

    cbFiles = new QComboBox(paLeft);
    cbFiles->setObjectName(QStringLiteral("cbFiles"));
    cbFiles->setMaxVisibleItems(VisibleFiles);
    cbFiles->setPlaceholderText(QStringLiteral("Select a file to display"));
    LeftLayout()->addWidget(cbFiles);
    // The activated signal comes only from the user's choice, also when the same entry is picked
    // again, which reads the file once more.
    connect(cbFiles, &QComboBox::activated, this, [this] { cbFilesChange(); });

    buClearMemory = AddButton(QStringLiteral("buClearMemory"), QStringLiteral("Delete All Files"));
    buSaveAllFiles = AddButton(QStringLiteral("buSaveAllFiles"), QStringLiteral("Save All Files"));
    buSaveSelectedFile =
        AddButton(QStringLiteral("buSaveSelectedFile"), QStringLiteral("Save Selected File"));
    buClearSelectedFile =
        AddButton(QStringLiteral("buClearSelectedFile"), QStringLiteral("Delete Selected File"));
    connect(buClearMemory, &QPushButton::clicked, this, [this] { buClearMemoryClick(); });
    connect(buSaveAllFiles, &QPushButton::clicked, this, [this] { buSaveAllFilesClick(); });
    connect(buSaveSelectedFile, &QPushButton::clicked, this, [this] { buSaveSelectedFileClick(); });
    connect(buClearSelectedFile, &QPushButton::clicked, this, [this] { buClearSelectedFileClick(); });
    for (QPushButton* B : {buClearMemory, buSaveAllFiles, buSaveSelectedFile, buClearSelectedFile})
        B->setEnabled(false);

    lvFile = new QTreeWidget(paLeft);
    lvFile->setObjectName(QStringLiteral("lvFile"));
    lvFile->setColumnCount(4);
    lvFile->setRootIsDecorated(false);
    lvFile->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFile->header()->setStretchLastSection(false);
    for (int C = 0; C < 4; ++C)
        lvFile->setColumnWidth(C, ColumnWidths[C]);
    LeftLayout()->addWidget(lvFile, 1);

    pb1 = FHost.CreateProgressBar(paLeft);
    LeftLayout()->addWidget(pb1);

    Confirm = [this](const QString& Q) {
        return QMessageBox::question(this, windowTitle(), Q, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ChooseSaveFile = [this](const QString& Folder, const QString& Proposed) {
        // The overwrite question is the dialog's own, asked once after the choice.
        return QFileDialog::getSaveFileName(this, QString(), Folder + Proposed,
                                            QStringLiteral("Text (*.txt)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    ConfirmWarning = [this](const QString& W) {
        return QMessageBox::warning(this, windowTitle(), W, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    // Fills the header of lvFile and sets DateFmt, so the table must exist by now.
    ChangeLanguage(false);
    PostDeferredStart();
}

TQKfo139Controlling::~TQKfo139Controlling() = default;

// Empty when the device does not offer the schedule interface; the same holds for LogFolder.
QString TQKfo139Controlling::DeviceName() const
{
    const auto* H = dynamic_cast<const TQKScheduleHostIntf*>(&Device());
    return H ? H->DeviceName() : QString();
}

QString TQKfo139Controlling::LogFolder() const
{
    const auto* H = dynamic_cast<const TQKScheduleHostIntf*>(&Device());
    return H ? H->LogFolder() : QString();
}

void TQKfo139Controlling::EnableCommandControls(bool Enable)
{
    const bool On = Enable && DeviceConnected();
    for (QPushButton* B : {buClearMemory, buSaveAllFiles, buSaveSelectedFile, buClearSelectedFile})
        B->setEnabled(On);
}

void TQKfo139Controlling::Start()
{
    if (!DeviceConnected())
        return;
    TQKCommandGuard Guard(*this);
    SetRawLabel(1, QString::number(QK139->FileCount));
    // Integer division: only whole records count.
    SetRawLabel(2, QString::number(QK139->FileSize / QKVelocityFiles::RecordBytes));
    FMemory = std::make_unique<TQKVelocityMemory>(FHost, QK139->FileCount, QK139->FileSize, QK139->BlockSize);
    cbFiles->clear();
    for (int N = 1; N <= QK139->FileCount; ++N)
        cbFiles->addItem(QStringLiteral("File ") + FileNo(N));
    // No entry stays selected after filling, so the placeholder shows and SelectedFile returns 0
    // until a file is chosen.
    cbFiles->setCurrentIndex(-1);
    pb1->setMaximum(qMax(1, int(QK139->FileCount)));
}

// Turns the combo index into a file number: index 0 is file 1. The result 0 stands for no
// selection or no FMemory yet, and the callers test for it.
int TQKfo139Controlling::SelectedFile() const
{
    const int I = cbFiles->currentIndex();
    return FMemory && I >= 0 && I < FMemory->FileCount ? I + 1 : 0;
}

// N = 0 gives index -1 and so clears the selection, as ClearAllFiles uses it.
void TQKfo139Controlling::SelectFile(int N)
{
    // Selecting from the program reads nothing.
    const QSignalBlocker Block(cbFiles);
    if (cbFiles->currentIndex() != N - 1)
        cbFiles->setCurrentIndex(N - 1);
}

void TQKfo139Controlling::cbFilesChange()
{
    const int N = SelectedFile();
    if (N == 0 || !Comp)
        return;
    TQKCommandGuard Guard(*this);
    ReadFile(N);
    // Also after a failed read: the table never shows another file's records.
    if (Comp)
        ShowFile(N);
}

bool TQKfo139Controlling::ReadFile(int N)
{
    if (!FMemory)
        return false;
    if (FMemory->ReadFile(N))
        return true;
    ReportUnread({N});
    return false;
}

// One message for all failed files: 3 and 12 give "File 03, File 12". An empty list shows nothing,
// so ReadAllFiles can pass its result on untested.
void TQKfo139Controlling::ReportUnread(const QList<int>& Files)
{
    if (Files.isEmpty())
        return;
    QStringList Names;
    for (int N : Files)
        Names << QStringLiteral("File ") + FileNo(N);
    ShowOperatorMessage(QStringLiteral("Could not read from the instrument: ") +
                        Names.join(QStringLiteral(", ")) + QStringLiteral("."));
}

// Rebuilds the table from FMemory without asking the instrument. A file with no records leaves the
// table empty; a number out of range leaves it as it was.
void TQKfo139Controlling::ShowFile(int N)
{
    if (!FMemory || N < 1 || N > FMemory->FileCount)
        return;
    SelectFile(N);
    lvFile->clear();
    const QList<VelocityRecord>& R = FMemory->Files[N - 1];
    for (int K = 0; K < R.size(); ++K) {
        auto* Row = new QTreeWidgetItem(lvFile);
        Row->setText(0, QKVelocityFiles::NumberText(K + 1));
        Row->setText(1, FormatDateTime(DateFmt, R[K].Time));
        Row->setText(2, FormatDateTime(TimeFmt, R[K].Time));
        Row->setText(3, QKVelocityFiles::VelocityText(R[K].Velocity));
        for (int C = 1; C < 4; ++C)
            Row->setTextAlignment(C, Qt::AlignCenter);
    }
}

void TQKfo139Controlling::ReadAllFiles()
{
    if (!FMemory || !Comp)
        return;
    TQKCommandGuard Guard(*this);
    const QList<int> Failed = FMemory->ReadAllFiles();
    // The component may have been released during the read; then nothing is shown or reported.
    if (!Comp)
        return;
    // A file the user already selected keeps its place; only without a selection is file 1 shown.
    if (cbFiles->currentIndex() < 0)
        ShowFile(1);
    ReportUnread(Failed);
}

void TQKfo139Controlling::buClearMemoryClick()
{
    if (Comp && Confirm && Confirm(ClearQuestion))
        ClearAllFiles();
}

void TQKfo139Controlling::ClearAllFiles()
{
    if (!FMemory)
        return;
    TQKCommandGuard Guard(*this);
    // When the deletion fails the selection and the table stay, since the files may still exist.
    if (!FMemory->DeleteAllFiles())
        return;
    SelectFile(0);
    lvFile->clear();
}

void TQKfo139Controlling::buClearSelectedFileClick()
{
    const int N = SelectedFile();
    if (N > 0 && Confirm && Confirm(ClearQuestion))
        ClearSelectedFile(N);
}

void TQKfo139Controlling::ClearSelectedFile(int N)
{
    if (!FMemory)
        return;
    TQKCommandGuard Guard(*this);
    if (!FMemory->DeleteFile(N))
        return;
    lvFile->clear();
}

// The saved text follows GermanFlag at once; the dates in the table follow DateFmt the next time
// ShowFile runs.
void TQKfo139Controlling::ChangeLanguage(bool German)
{
    GermanFlag = German;
    lvFile->setHeaderLabels(German ? QStringList{"Nr.", "Datum", "Zeit", "Geschw. [m/s]"}
                                   : QStringList{"No.", "Date", "Time", "Velocity [m/s]"});
    for (int C = 1; C < 4; ++C)
        lvFile->headerItem()->setTextAlignment(C, Qt::AlignCenter);
    DateFmt = QKVelocityFiles::DateFormat(German);
}

// Appends what FMemory holds for file N and selects it; nothing is read here, so the file must
// have been read before.
TDateTime TQKfo139Controlling::AddFileToString(int N, QStringList& Lines)
{
    if (!FMemory || N < 1 || N > FMemory->FileCount)
        return 0;
    SelectFile(N);
    const QList<VelocityRecord>& R = FMemory->Files[N - 1];
    Lines << QKVelocityFiles::FileLines(DeviceName(), Device().IdentNo(), N, R, GermanFlag);
    return R.isEmpty() ? 0 : R.front().Time;
}

void TQKfo139Controlling::buSaveSelectedFileClick()
{
    const int N = SelectedFile();
    if (N == 0)
        return;
    QStringList Lines;
    const TDateTime First = AddFileToString(N, Lines);
    if (Lines.isEmpty()) {
        ShowOperatorMessage(EmptyFile);
        return;
    }
    SaveLines(Lines, QKVelocityFiles::ProposedName(DeviceName(), Device().IdentNo(), First, N));
}

void TQKfo139Controlling::buSaveAllFilesClick()
{
    if (!FMemory || !Comp)
        return;
    ReadAllFiles();
    if (!Comp || FMemory->FileCount == 0)
        return;
    QStringList Lines;
    const TDateTime First = AddFileToString(1, Lines);
    Lines << QString();
    for (int N = 2; N <= FMemory->FileCount; ++N) {
        AddFileToString(N, Lines);
        Lines << QString();
    }
    // One blank line follows each file, so FileCount lines mean that no file added text: with 3
    // files, 3 lines are all blank and 4 hold content.
    if (Lines.size() <= FMemory->FileCount) {
        ShowOperatorMessage(EmptyFile);
        return;
    }
    // Passes 0 instead of a file number, as the text covers all files; the time is that of file
    // 1's first record.
    SaveLines(Lines, QKVelocityFiles::ProposedName(DeviceName(), Device().IdentNo(), First, 0));
}

void TQKfo139Controlling::SaveLines(const QStringList& Lines, const QString& Proposed)
{
    if (!ChooseSaveFile)
        return;
    QString Name = ChooseSaveFile(LogFolder(), Proposed);
    if (Name.isEmpty())
        return;
    // Added before the existence test, so the question concerns the name really written: log
    // becomes log.txt.
    if (QFileInfo(Name).suffix().isEmpty())
        Name += QStringLiteral(".txt");
    // Without a ConfirmWarning callback an existing file is kept.
    if (QFileInfo::exists(Name) && !(ConfirmWarning && ConfirmWarning(OverwriteWarning)))
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing file intact.
    QSaveFile F(Name);
    if (!F.open(QIODevice::WriteOnly) || F.write(QKVelocityFiles::TextFileBytes(Lines)) < 0 || !F.commit())
        ShowOperatorMessage(QStringLiteral("The file ") + Name + QStringLiteral(" could not be written."));
}
