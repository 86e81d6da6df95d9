#include "main/QKMainFileUi.h"

#include "windows/QKfoEditor.h"
#include "windows/QKfoSaveManipulatedFiles.h"

#include <QMessageBox>

namespace {

const QString Caption = QStringLiteral("Velmora");

} // namespace

TQKSaveAnswer TQKMainFileUi::AskSaveManipulatedFiles()
{
    return TQKfoSaveManipulatedFiles::Ask(FOwner);
}

bool TQKMainFileUi::EditCommentText(QByteArray& Text)
{
    return TQKfoEditor::EditText(FOwner, Text);
}

bool TQKMainFileUi::ConfirmDeleteComment()
{
    const QString Question = QStringLiteral("Delete selected Comment ?");
    if (Confirm)
        return Confirm(Question);
    return QMessageBox::question(FOwner, Caption, Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TQKMainFileUi::ShowFileMessage(const QString& Text)
{
    if (ShowMessage) {
        ShowMessage(Text);
        return;
    }
    QMessageBox::warning(FOwner, Caption, Text);
}
