// The comments of the session or file shown, kept in step in three places:
// the ".qkc" beside the log, the comments menu and the marks of the time
// graph. The comments model does the work; the device's comments half ties
// it to the device's files, its menu and the user interface.

#include "QKDeviceComments.h"
#include "QKDevice.h"

#include "files/QKLogNames.h"
#include "interfaces/QKDeviceFileUi.h"
#include "interfaces/QKDeviceUi.h"

#include <QDir>

QString TQKDeviceComments::CommentsFileName() const
{
    return D.LogFolder + D.LogFileName + QKLogNames::CommentsExt;
}

void TQKDeviceComments::SyncComments()
{
    Comments.SetFileName(CommentsFileName());
    Comments.SetSessionStart(D.SessionStart);
    Comments.SetMonitoringAllowed(D.MonitoringAllowed);
    Comments.SetCommentMarks(&D.CommentMarks);
    Comments.Editor = [this](QByteArray& Text) {
        return CommentEditor && CommentEditor->EditCommentText(Text);
    };
    Comments.ConfirmDelete = [this] { return CommentEditor && CommentEditor->ConfirmDeleteComment(); };
    Comments.BeforeAddMark = [this] {
        if (CommentChart && CommentChart->TimeGraphShown())
            CommentChart->CreateCommentSeries();
    };
    Comments.OnChanged = [this] { RebuildCommentsMenu(); };
}

void TQKDeviceComments::SetComentsMenu(TQKDeviceMenu* Menu)
{
    FComentsMenu = Menu;
    if (!Menu)
        return;
    const int First = Menu->AddItem(QStringLiteral("SetComment           Space"), [this] { NewComment(); });
    Menu->SetItemEnabled(First, false);
    Menu->AddItem(QStringLiteral("-"), nullptr);
}

void TQKDeviceComments::RebuildCommentsMenu()
{
    TQKDeviceMenu* Menu = ComentsMenu();
    if (!Menu)
        return;
    // The menu is made again from the model: "SetComment", "-", then one
    // item per comment in time order, numbered from 01.
    Menu->Clear();
    const int First =
        Menu->AddItem(QString::fromLatin1(TQKCommentsFile::SetCommentCaption), [this] { NewComment(); });
    Menu->SetItemEnabled(First, FSetCommentEnabled);
    Menu->AddItem(QStringLiteral("-"), nullptr);
    for (int I = 0; I < Comments.Count(); ++I)
        Menu->AddItem(Comments.Caption(I), [this, I] { GoToComment(I); });
}

void TQKDeviceComments::EnableSetComment(bool Enabled)
{
    FSetCommentEnabled = Enabled;
    if (ComentsMenu() && ComentsMenu()->Count() > 0)
        ComentsMenu()->SetItemEnabled(0, Enabled);
}

int TQKDeviceComments::AddComment(const QByteArray& Text, const QString& FileName, quint8 Kind,
                                  TDateTime Time)
{
    SyncComments();
    return Comments.AddComment(Text, FileName, Kind, Time);
}

int TQKDeviceComments::AddCommentItem(quint8 Kind, const QString& MenuText, TDateTime Time)
{
    SyncComments();
    return Comments.AddCommentItem(Kind, MenuText, Time);
}

int TQKDeviceComments::AddHeaderComment(const QString& FileName)
{
    SyncComments();
    return Comments.AddHeaderComment(
        FileName, TQKCommentsFile::TemplateText(QDir(D.DataFolder).filePath(QStringLiteral("Header.txt"))));
}

void TQKDeviceComments::NewComment()
{
    // These instruments keep no log, so a comment would have no file to live
    // in: the operator is told so instead of typing one that is then lost.
    if (!QKLogNames::WritesOnlineLog(D.DeviceType)) {
        if (D.CursorSample > 0 && D.CursorSample <= D.SampleCount)
            D.ReportFileMessage(QStringLiteral("Comments are not stored for this instrument."));
        return;
    }
    SyncComments();
    Comments.NewComment(
        D.CursorSample, D.SampleCount, D.DeviceConnected,
        TQKCommentsFile::TemplateText(QDir(D.DataFolder).filePath(QStringLiteral("Comments.txt"))));
}

int TQKDeviceComments::AddComment(quint8 Kind, const QString& Text, TDateTime Time)
{
    return AddComment(Text.toLatin1(), CommentsFileName(), Kind, Time) - 1;
}

void TQKDeviceComments::EditComment(int Index, const QString& AppendText)
{
    SyncComments();
    Comments.EditComment(Index, AppendText.toLatin1());
}

void TQKDeviceComments::GoToComment(int Index)
{
    SyncComments();
    if (Index < 0 || Index >= Comments.Count())
        return;
    const TDateTime Time = Comments.Items()[size_t(Index)].CommentTime;
    if (!D.DeviceConnected && CommentChart && CommentChart->TimeGraphShown()) {
        double Min = 0;
        double Max = 0;
        CommentChart->BottomAxisRange(Min, Max);
        if (!(Time >= Min && Time <= Max)) {
            // The span is kept; the comment comes to the middle.
            const double Half = (Max - Min) / 2;
            CommentChart->SetBottomAxisRange(Time - Half, Time + Half);
        }
    }
    EditComment(Index, QString());
}

bool TQKDeviceComments::DeleteComment(int Index)
{
    SyncComments();
    const bool Deleted = Comments.DeleteComment(Index);
    if (Deleted && CommentChart)
        CommentChart->RepaintChart();
    return Deleted;
}

void TQKDeviceComments::LoadComments()
{
    SyncComments();
    Comments.LoadComments();
}

void TQKDeviceComments::ClearComments()
{
    SyncComments();
    Comments.ClearComments();
}

// ---------------- the device's comments half ----------------

void TQKDevice::SetComments(std::unique_ptr<TQKDeviceComments> Comments)
{
    FComments = std::move(Comments);
}
