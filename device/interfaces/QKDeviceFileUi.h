#pragma once
// What the device's file, comments and simulator operations need of the user
// interface: the save question for a changed file, the comment editor and
// delete confirmation, the time graph's bottom axis for jumping to a comment,
// and a message to the operator. The user interface implements these; the
// headless core and the tests run with none (null) or with fakes.

#include "files/QKManipulatedFileSaver.h"

#include <QByteArray>
#include <QString>

// "Configuration has been changed" / "Save new data file ?" with Save,
// Don't Save and Cancel.
class TQKSaveQuestion
{
  public:
    virtual ~TQKSaveQuestion() = default;
    virtual TQKSaveAnswer AskSaveManipulatedFiles() = 0;
};

// The comment editor ("Logfile Editor") and the delete confirmation.
class TQKCommentEditor
{
  public:
    virtual ~TQKCommentEditor() = default;
    // Shows Text with the caret at its end; true on OK, Text then holds the edit.
    virtual bool EditCommentText(QByteArray& Text) = 0;
    // "Delete selected Comment ?": true for Yes.
    virtual bool ConfirmDeleteComment() = 0;
};

// The time graph as the comments need it.
class TQKCommentChart
{
  public:
    virtual ~TQKCommentChart() = default;
    // The time graph is the view shown.
    virtual bool TimeGraphShown() const = 0;
    // Creates the comment series when it does not exist yet.
    virtual void CreateCommentSeries() = 0;
    virtual void BottomAxisRange(double& Min, double& Max) const = 0;
    virtual void SetBottomAxisRange(double Min, double Max) = 0;
    virtual void RepaintChart() = 0;
};

// A failure the operator must know about (a log that is not written, a file
// that cannot be read).
class TQKOperatorMessage
{
  public:
    virtual ~TQKOperatorMessage() = default;
    virtual void ShowFileMessage(const QString& Text) = 0;
};
