#include "windows/QKfoAlarm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

void SetBackground(QWidget& W, const QColor& C)
{
    W.setAutoFillBackground(true);
    QPalette P = W.palette();
    P.setColor(QPalette::Window, C);
    W.setPalette(P);
}

} // namespace

TQKfoAlarm::TQKfoAlarm(const QString& SoundFile, QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), FSoundFile(SoundFile)
{
    setObjectName(QStringLiteral("foAlarm"));
    setWindowTitle(QStringLiteral("Alarmwindow"));
    SetBackground(*this, Qt::red);
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(29);
    F.setBold(true);
    setFont(F);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBox1"));
    FList->setUniformItemSizes(true);
    QPalette LP = FList->palette();
    LP.setColor(QPalette::Base, palette().color(QPalette::Button));
    FList->setPalette(LP);
    Layout->addWidget(FList, 1);
    FBottom = new QWidget(this);
    FBottom->setFixedHeight(BottomPanelHeight);
    SetBackground(*FBottom, Qt::red);
    Layout->addWidget(FBottom);
    FClose = new QPushButton(QStringLiteral("Close"), FBottom);
    QFont BF = FClose->font();
    BF.setPixelSize(13);
    FClose->setFont(BF);
    FClose->resize(75, 25);
    connect(FClose, &QPushButton::clicked, this, &QWidget::hide);

    resize(InitialWidth, BaseClientHeight);
    CentreButton();
    PlayFile = [this](const QString& File) { PlayEffect(File); };
}

int TQKfoAlarm::ClientHeightFor(int Lines)
{
    return Lines < MaxGrowingLines ? ItemHeight * Lines + BaseClientHeight : MaxClientHeight;
}

void TQKfoAlarm::PlaySound()
{
    if (FSoundFile.isEmpty() || !QFileInfo::exists(FSoundFile) || !PlayFile)
        return;
    PlayFile(FSoundFile);
}

void TQKfoAlarm::PlayEffect(const QString& File)
{
    if (!FSound) {
        FSound = new QSoundEffect(this);
        FSound->setSource(QUrl::fromLocalFile(File));
    }
    // A sound that plays is left to finish.
    if (!FSound->isPlaying())
        FSound->play();
}

void TQKfoAlarm::Alarm(const QString& Text)
{
    PlaySound();
    const int OldHeight = height();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    const int NewHeight = ClientHeightFor(FList->count());
    if (NewHeight > OldHeight && isVisible())
        move(x(), y() - (NewHeight - OldHeight) / 2);
    setFixedHeight(NewHeight);
    FitWidth(Text);
    auto* Item = new QListWidgetItem(Text, FList);
    Item->setSizeHint(QSize(0, ItemHeight));
    FList->setCurrentItem(Item);
    FList->scrollToItem(Item);
    if (!isVisible())
        CentreOnScreen();
    show();
    raise();
}

void TQKfoAlarm::FitWidth(const QString& Text)
{
    // The list's frame, its scroll bar and the item's text margins.
    const int Allowance = 2 * FList->frameWidth() + FList->verticalScrollBar()->sizeHint().width() + 16;
    const int Needed = FList->fontMetrics().horizontalAdvance(Text) + Allowance;
    const QScreen* S = screen();
    const int Widest = S ? S->availableGeometry().width() : Needed;
    const int NewWidth = std::min(std::max(width(), Needed), Widest);
    if (NewWidth == width())
        return;
    const int Shift = (NewWidth - width()) / 2;
    resize(NewWidth, height());
    if (isVisible() && S) {
        const QRect Area = S->availableGeometry();
        move(std::clamp(x() - Shift, Area.left(), Area.right() + 1 - NewWidth), y());
    }
}

void TQKfoAlarm::CentreOnScreen()
{
    if (const QScreen* S = screen())
        move(S->availableGeometry().center() - rect().center());
}

void TQKfoAlarm::ClearAlarms()
{
    hide();
    FList->clear();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedHeight(BaseClientHeight);
}

void TQKfoAlarm::closeEvent(QCloseEvent* Event)
{
    Event->accept();
    hide();
}

void TQKfoAlarm::CentreButton()
{
    FClose->move((FBottom->width() - FClose->width()) / 2, (BottomPanelHeight - FClose->height()) / 2);
}

void TQKfoAlarm::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    layout()->activate();
    CentreButton();
}
