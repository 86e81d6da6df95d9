#pragma once
// What the device's file and comment operations ask of the operator, in the
// main window's dialogs: the save question, the comment editor and its
// delete confirmation, and file messages.

#include "interfaces/QKDeviceFileUi.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class TQKMainFileUi : public TQKSaveQuestion, public TQKCommentEditor, public TQKOperatorMessage
{
  public:
    explicit TQKMainFileUi(QWidget* Owner) : FOwner(Owner) {}

    TQKSaveAnswer AskSaveManipulatedFiles() override;
    bool EditCommentText(QByteArray& Text) override;
    bool ConfirmDeleteComment() override;
    void ShowFileMessage(const QString& Text) override;

    // Replaceable in tests: the operator's answers.
    std::function<bool(const QString& Question)> Confirm;
    std::function<void(const QString& Text)> ShowMessage;

  private:
    QPointer<QWidget> FOwner;
};
