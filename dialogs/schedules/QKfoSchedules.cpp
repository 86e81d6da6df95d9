#include "schedules/QKfoSchedules.h"

#include "windows/QKWindowFrame.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int NameLength = 70;
const QString DeleteQuestion = QStringLiteral("Do you really want to delete the selected Schedule ?");
} // namespace

TfoSchedules::TfoSchedules(QWidget* Owner) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Schedules"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(285, 298);
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(15);
    auto* Grid = new QGridLayout(this);
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(NameLength);
    edName->setFont(F);
    edName->installEventFilter(this);
    Grid->addWidget(edName, 0, 0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(F);
    Grid->addWidget(ListBox1, 1, 0);
    auto* Buttons = new QVBoxLayout;
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton1->setToolTip(QStringLiteral("Move up"));
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setText(QStringLiteral("X"));
    SpeedButton3->setToolTip(QStringLiteral("Delete"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setArrowType(Qt::DownArrow);
    SpeedButton2->setToolTip(QStringLiteral("Move down"));
    for (QToolButton* B : {SpeedButton1, SpeedButton3, SpeedButton2}) {
        B->setFixedSize(30, 30);
        Buttons->addWidget(B);
    }
    Buttons->addStretch();
    Grid->addLayout(Buttons, 1, 1);
    auto* Box = new QDialogButtonBox(this);
    QPushButton* Ok = Box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    Ok->setDefault(true);
    Box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    Grid->addWidget(Box, 2, 0, 1, 2);

    connect(edName, &QLineEdit::textChanged, this, [this] { edNameChange(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(Box, &QDialogButtonBox::accepted, this, [this] { ListBox1DblClick(); });
    connect(Box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ShowError = [this](const QString& T) { QMessageBox::critical(this, QStringLiteral("Error"), T); };
    Confirm = [this](const QString& Q) {
        return QMessageBox::question(this, QStringLiteral("Confirm"), Q,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    RunModal = [](TfoSchedules& W) { return W.exec() == QDialog::Accepted; };
}

void TfoSchedules::SetValueCount(int Count)
{
    Values.assign(std::max(1, Count), 0.0);
}

void TfoSchedules::SetSaveMode(bool Save)
{
    FSaveMode = Save;
    setWindowTitle(Save ? QStringLiteral("Save Schedule") : QStringLiteral("Load Schedule"));
}

bool TfoSchedules::Execute(int X, int Y)
{
    Modified = false;
    FFile = TQKScheduleFile(ValueCount());
    const bool Exists = QFile::exists(FileName);
    if (!Exists && !FSaveMode)
        return false;
    const TQKScheduleFile::TLoadResult Loaded = Exists ? FFile.Load(FileName) : TQKScheduleFile::lrMissing;
    if (Exists && Loaded != TQKScheduleFile::lrLoaded) {
        // A load shows nothing; a save that cannot happen says why.
        if (FSaveMode && ShowError)
            ShowError(Loaded == TQKScheduleFile::lrOtherLength
                          ? QStringLiteral("The schedule cannot be saved into %1: the schedules there have "
                                           "another number of values.")
                                .arg(FileName)
                          : QStringLiteral("The schedule cannot be saved into %1: the file cannot be read "
                                           "as schedules.")
                                .arg(FileName));
        return false;
    }
    if (FSaveMode)
        FFile.Append(Values);
    if (FFile.Count() == 0)
        return false;
    // At the mouse, but all of it on the screen.
    TQKWindowFrame::Of(*this).PlaceOnScreen(QPoint(X, Y));
    Prepare(FSaveMode ? FFile.Count() - 1 : 0);
    return RunModal && RunModal(*this);
}

void TfoSchedules::Prepare(int Selected)
{
    FFilling = true;
    ListBox1->clear();
    for (int I = 0; I < FFile.Count(); ++I)
        ListBox1->addItem(FFile.Name(I));
    FFilling = false;
    Select(Selected);
}

void TfoSchedules::Select(int Index)
{
    FFilling = true;
    ListBox1->setCurrentRow(Index);
    FFilling = false;
    // The window's own filling of the name counts as a change.
    edName->setText(ListBox1->currentItem() ? ListBox1->currentItem()->text() : QString());
    FocusName();
}

void TfoSchedules::FocusName()
{
    edName->setFocus();
    edName->selectAll();
}

void TfoSchedules::edNameChange()
{
    Modified = true;
    if (QListWidgetItem* I = ListBox1->currentItem())
        I->setText(edName->text());
}

void TfoSchedules::ListBox1Click()
{
    if (FFilling || !ListBox1->currentItem())
        return;
    const QSignalBlocker B(edName);
    edName->setText(ListBox1->currentItem()->text());
    FocusName();
}

void TfoSchedules::ListBox1DblClick()
{
    if (Accept())
        accept();
}

bool TfoSchedules::Accept()
{
    const int Selected = ListBox1->currentRow();
    if (!FSaveMode) {
        const std::optional<std::vector<double>> V = FFile.Values(Selected);
        if (!V) {
            if (ShowError)
                ShowError(QStringLiteral(
                              "The schedule \"%1\" holds a value that is not a number; it is not loaded.")
                              .arg(FFile.Name(Selected)));
            return false;
        }
        Values = *V;
    }
    if (Modified || FSaveMode) {
        for (int I = 0; I < ListBox1->count(); ++I)
            FFile.Rename(I, ListBox1->item(I)->text());
        if (!FFile.Save(FileName)) {
            if (ShowError)
                ShowError(QStringLiteral("The schedules could not be written to ") + FileName);
            // A load still hands its values over; a save did not happen.
            return !FSaveMode;
        }
    }
    return true;
}

void TfoSchedules::SwapSchedules(int A, int B)
{
    if (A < 0 || B < 0 || A >= ListBox1->count() || B >= ListBox1->count())
        return;
    const QString TA = ListBox1->item(A)->text();
    ListBox1->item(A)->setText(ListBox1->item(B)->text());
    ListBox1->item(B)->setText(TA);
    FFile.Swap(A, B);
    Select(B);
}

void TfoSchedules::DeleteSchedule(int Index)
{
    if (Index < 0 || Index >= ListBox1->count())
        return;
    delete ListBox1->takeItem(Index);
    FFile.Delete(Index);
    Select(std::min(Index, ListBox1->count() - 1));
}

void TfoSchedules::SpeedButton1Click()
{
    const int S = ListBox1->currentRow();
    if (ListBox1->count() >= 2 && S >= 1) {
        Modified = true;
        SwapSchedules(S, S - 1);
    }
}

void TfoSchedules::SpeedButton2Click()
{
    const int S = ListBox1->currentRow();
    if (ListBox1->count() >= 2 && S >= 0 && S < ListBox1->count() - 1) {
        Modified = true;
        SwapSchedules(S, S + 1);
    }
}

void TfoSchedules::SpeedButton3Click()
{
    if (ListBox1->currentRow() < 0 || !Confirm || !Confirm(DeleteQuestion))
        return;
    if (ListBox1->count() >= 2) {
        Modified = true;
        DeleteSchedule(ListBox1->currentRow());
        return;
    }
    QFile::remove(FileName);
    reject();
}

bool TfoSchedules::eventFilter(QObject* Watched, QEvent* E)
{
    // Up, Down, Page Up and Page Down in the name move the list's selection.
    if (Watched == edName && E->type() == QEvent::KeyPress) {
        const int K = static_cast<QKeyEvent*>(E)->key();
        if (K == Qt::Key_Up || K == Qt::Key_Down || K == Qt::Key_PageUp || K == Qt::Key_PageDown) {
            QKeyEvent Copy(QEvent::KeyPress, K, Qt::NoModifier);
            QApplication::sendEvent(ListBox1, &Copy);
            Select(ListBox1->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(Watched, E);
}

void TfoSchedules::wheelEvent(QWheelEvent* E)
{
    E->accept();
    const int K = E->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
    QKeyEvent Key(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(ListBox1, &Key);
    Select(ListBox1->currentRow());
}

void TfoSchedules::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    FocusName();
}
