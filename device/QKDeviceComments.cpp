// The comments of the session or file shown, kept in step in three places:
// the ".qkc" beside the log, the comments menu and the marks of the time
// graph. The comments model does the work; the device ties it to its files,
// its menu and the user interface.

#include "QKDevice.h"

#include "files/QKLogNames.h"
#include "interfaces/QKDeviceFileUi.h"
#include "interfaces/QKDeviceUi.h"

#include <QDir>

QString TQKDevice::CommentsFileName() const
{
    return LogFolder + LogFileName + QKLogNames::CommentsExt;
}

void TQKDevice::SyncComments()
{
    Comments.SetFileName(CommentsFileName());
    Comments.SetSessionStart(SessionStart);
    Comments.SetMonitoringAllowed(MonitoringAllowed);
    Comments.SetCommentMarks(&CommentMarks);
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

void TQKDevice::RebuildCommentsMenu()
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

void TQKDevice::EnableSetComment(bool Enabled)
{
    FSetCommentEnabled = Enabled;
    if (ComentsMenu() && ComentsMenu()->Count() > 0)
        ComentsMenu()->SetItemEnabled(0, Enabled);
}

int TQKDevice::AddComment(const QByteArray& Text, const QString& FileName, quint8 Kind, TDateTime Time)
{
    SyncComments();
    return Comments.AddComment(Text, FileName, Kind, Time);
}

int TQKDevice::AddCommentItem(quint8 Kind, const QString& MenuText, TDateTime Time)
{
    SyncComments();
    return Comments.AddCommentItem(Kind, MenuText, Time);
}

int TQKDevice::AddHeaderComment(const QString& FileName)
{
    SyncComments();
    return Comments.AddHeaderComment(
        FileName, TQKCommentsFile::TemplateText(QDir(DataFolder).filePath(QStringLiteral("Header.txt"))));
}

void TQKDevice::NewComment()
{
    // These instruments keep no log, so a comment would have no file to live
    // in: the operator is told so instead of typing one that is then lost.
    if (!QKLogNames::WritesOnlineLog(DeviceType)) {
        if (CursorSample > 0 && CursorSample <= SampleCount)
            ReportFileMessage(QStringLiteral("Comments are not stored for this instrument."));
        return;
    }
    SyncComments();
    Comments.NewComment(
        CursorSample, SampleCount, DeviceConnected,
        TQKCommentsFile::TemplateText(QDir(DataFolder).filePath(QStringLiteral("Comments.txt"))));
}

int TQKDevice::AddComment(quint8 Kind, const QString& Text, TDateTime Time)
{
    return AddComment(Text.toLatin1(), CommentsFileName(), Kind, Time) - 1;
}

void TQKDevice::EditComment(int Index, const QString& AppendText)
{
    SyncComments();
    Comments.EditComment(Index, AppendText.toLatin1());
}

void TQKDevice::GoToComment(int Index)
{
    SyncComments();
    if (Index < 0 || Index >= Comments.Count())
        return;
    const TDateTime Time = Comments.Items()[size_t(Index)].CommentTime;
    if (!DeviceConnected && CommentChart && CommentChart->TimeGraphShown()) {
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

bool TQKDevice::DeleteComment(int Index)
{
    SyncComments();
    const bool Deleted = Comments.DeleteComment(Index);
    if (Deleted && CommentChart)
        CommentChart->RepaintChart();
    return Deleted;
}

void TQKDevice::LoadComments()
{
    SyncComments();
    Comments.LoadComments();
}

void TQKDevice::ClearComments()
{
    SyncComments();
    Comments.ClearComments();
}
