/*
 * Shows text lines in a bounded list above a row of buttons that clear the list, pass on typed
 * text and save the lines to a file. AddDebugLine() drops the oldest lines to make room, and one
 * pending scroll serves a whole burst of lines. Send() does not interpret the typed text but hands
 * it to OnSend. SaveToFile() asks for a name and leaves the writing to SaveLines().
 */
#include "windows/QKfoDebug.h"

#include "edits/QKControlMessage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

TQKfoDebug::TQKfoDebug(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("foDebug"));
    setWindowTitle(QStringLiteral("Debugwindow"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FLines = new QListWidget(this);
    FLines->setObjectName(QStringLiteral("lb1"));
    FLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One line height for all: appending to a long list stays cheap.
    FLines->setUniformItemSizes(true);
    Layout->addWidget(FLines, 1);
    auto* Bound = new QLabel(QStringLiteral("Only the newest %1 lines are kept.").arg(MaxLines), this);
    Bound->setObjectName(QStringLiteral("laBound"));
    Bound->setContentsMargins(4, 2, 4, 0);
    Layout->addWidget(Bound);
    auto* Bottom = new QHBoxLayout;
    Bottom->setContentsMargins(4, 4, 4, 4);
    auto* Clear = new QPushButton(QStringLiteral("Clear Text"), this);
    auto* SendButton = new QPushButton(QStringLiteral("Send"), this);
    auto* Save = new QPushButton(QStringLiteral("SaveToFile"), this);
    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("Edit1"));
    Bottom->addWidget(Clear);
    Bottom->addWidget(SendButton);
    Bottom->addWidget(Save);
    Bottom->addWidget(FEdit, 1);
    Layout->addLayout(Bottom);
    connect(Clear, &QPushButton::clicked, this, &TQKfoDebug::ClearText);
    connect(SendButton, &QPushButton::clicked, this, &TQKfoDebug::Send);
    connect(Save, &QPushButton::clicked, this, &TQKfoDebug::SaveToFile);
}

void TQKfoDebug::PlaceAtRightEdge(const QRect& Screen)
{
    setWindowTitle(QStringLiteral("QK Debugmode"));
    // Moves the client area, without the frame: on a 1920 x 1080 screen at 0, 0 it starts at x
    // 1495, y 100 and is 425 wide and 952 high.
    setGeometry(Screen.left() + Screen.width() - WindowWidth, WindowTop, WindowWidth,
                Screen.height() - WindowTop - BottomAllowance);
}

void TQKfoDebug::AddDebugLine(const QString& Line)
{
    // Room is made before the new line goes in, so the count stays within MaxLines. takeItem()
    // hands the item over to the caller, which has to delete it.
    while (FLines->count() >= MaxLines)
        delete FLines->takeItem(0);
    FLines->addItem(Line);
    // Scrolling lays the whole list out: once per burst of lines, not per line.
    if (!FScrollPending) {
        FScrollPending = true;
        // Runs when control is back in the event loop. With this as context the call is dropped if
        // the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            FScrollPending = false;
            FLines->scrollToBottom();
        });
    }
}

void TQKfoDebug::ShowRefusal(const QString& Text)
{
    ShowControlMessage(this, Text);
}

void TQKfoDebug::ClearText()
{
    FLines->clear();
}

void TQKfoDebug::Send()
{
    if (OnSend)
        OnSend(FEdit->text());
}

bool TQKfoDebug::SaveLines(const QString& FileName) const
{
    // QSaveFile writes to a temporary file; the target is replaced only by commit(), which returns
    // false if an earlier write failed, so the writes need no check of their own.
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    for (int I = 0; I < FLines->count(); ++I)
        F.write(FLines->item(I)->text().toUtf8() + "\r\n");
    return F.commit();
}

void TQKfoDebug::SaveToFile()
{
    QFileDialog D(this, QString(), QStringLiteral("Debug.txt"), QStringLiteral("(*.txt)"));
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setDefaultSuffix(QStringLiteral("txt"));
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty())
        return;
    if (!SaveLines(D.selectedFiles().constFirst()))
        ShowControlMessage(this, QStringLiteral("Could not write ") + D.selectedFiles().constFirst());
}
