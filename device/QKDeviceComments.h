#pragma once
// The comments half of the device object: the comments file of the session
// or file shown, the comments menu and the user interface that edits the
// comments and shows their marks. The device owns it (TQKDevice::Comments()).

#include "core/QKFunctions.h"
#include "files/QKCommentsFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TQKDevice;
class TQKDeviceMenu;
class TQKCommentEditor;
class TQKCommentChart;

class TQKDeviceComments
{
  public:
    explicit TQKDeviceComments(TQKDevice& Device) : D(Device) {}
    virtual ~TQKDeviceComments() = default;
    TQKDeviceComments(const TQKDeviceComments&) = delete;
    TQKDeviceComments& operator=(const TQKDeviceComments&) = delete;

    TQKDeviceMenu* ComentsMenu() const { return FComentsMenu; }
    // Adds "SetComment           Space" (disabled, click = NewComment) and "-".
    void SetComentsMenu(TQKDeviceMenu* Menu);
    // The comments of the session or file shown: file, menu model and marks.
    TQKCommentsFile Comments;
    // User interface of the comments (not owned; null runs headless).
    TQKCommentEditor* CommentEditor = nullptr;
    TQKCommentChart* CommentChart = nullptr;

    // LogFolder + LogFileName + ".qkc"
    QString CommentsFileName() const;
    int AddComment(const QByteArray& Text, const QString& FileName, quint8 Kind, TDateTime Time);
    int AddCommentItem(quint8 Kind, const QString& MenuText, TDateTime Time);
    int AddHeaderComment(const QString& FileName);
    // Index: the comment's record index (menu position - 2).
    void GoToComment(int Index);
    bool DeleteComment(int Index);
    void LoadComments();
    // The comments menu's first item, "SetComment".
    void EnableSetComment(bool Enabled);

    // Space key: a new comment.
    virtual void NewComment();
    // Adds a comment to the session's comments file; its record index.
    virtual int AddComment(quint8 Kind, const QString& Text, TDateTime Time);
    // Index: the record index. With AppendText the text grows by it,
    // otherwise the comment editor decides.
    virtual void EditComment(int Index, const QString& AppendText);
    virtual void ClearComments();

  protected:
    TQKDevice& D;

  private:
    void SyncComments();
    void RebuildCommentsMenu();
    TQKDeviceMenu* FComentsMenu = nullptr;
    bool FSetCommentEnabled = false;
};
