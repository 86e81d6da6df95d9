#pragma once
// The comments file beside a log (".qkc"): time-stamped texts in time order,
// each record a 32-bit big-endian length (12 + text length), a kind byte, a
// 7-byte BCD time and the text as 8-bit bytes, kept exactly as they are.
// The object also keeps the comments of the shown session as the model of
// the comments menu and as the CommentMarks point list, in step with the file.
// Rewrites go through a ".qkt" that is renamed over the ".qkc".

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TQKMessDataList;

enum TQKCommentKind : quint8 { ckUser = 1, ckCommError = 2, ckHeader = 3 };

// One stored record, as the walk over a file finds it.
struct TQKCommentRecordData
{
    quint8 Kind = 0;
    TDateTime Time = 0;
    QByteArray TimeBcd; // the 7 time bytes as stored
    QByteArray Text;
    qint64 Offset = 0; // of the length field
    qint64 Length = 0; // the whole record
};

// One comment of the menu (after the "SetComment" item and the separator).
struct TQKCommentMenuItem
{
    TDateTime CommentTime = 0;
    quint8 CommentKind = 0;
    int SampleIndex = 0; // whole seconds from the session start, nearest
    QString MenuText;
};

class TQKCommentsFile
{
  public:
    static constexpr int RecordHeadSize = 12; // length, kind, time
    static constexpr int MenuTextLength = 17;
    // Menu positions before the first comment: "SetComment" and the separator.
    static constexpr int FirstCommentPosition = 2;
    static constexpr const char* SetCommentCaption = "SetComment           Space";

    // --- records and files ---
    static QByteArray CommentRecord(quint8 Kind, TDateTime Time, const QByteArray& Text);
    // At most 17 characters of the text, zero bytes, tabs and line breaks
    // skipped; "..." when more remain.
    static QString CommentMenuText(const QByteArray& Text);
    // Walks the records of Data; a length below 12 or past the end ends the
    // walk (Complete false), keeping the records before it.
    static std::vector<TQKCommentRecordData> ReadRecords(const QByteArray& Data, bool* Complete = nullptr,
                                                         qint64* ValidEnd = nullptr);
    static bool ReadFile(const QString& FileName, QByteArray& Data);
    // Index = number of comments before the new one. Inserted in the middle
    // through the ".qkt"; appended when it is the last; a missing file is
    // created only for Index 0 when CreateAllowed.
    static bool InsertCommentRecord(int Index, const QByteArray& Record, const QString& FileName,
                                    bool CreateAllowed);
    // Deleting the only comment deletes the file.
    static bool DeleteCommentRecord(int Index, const QString& FileName);
    static bool ReplaceCommentRecord(int Index, const QByteArray& Record, const QString& FileName);
    // The header comment of an offline log: first record of FileName, no menu item.
    static bool WriteHeaderComment(const QString& FileName, TDateTime Time, const QByteArray& HeaderText,
                                   bool CreateAllowed);
    // The lines of a template text file, each ending in CR LF; empty when missing.
    static QByteArray TemplateText(const QString& FileName);

    // --- the shown session ---
    void SetFileName(const QString& FileName) { FFileName = FileName; } // LogFolder + LogFileName + ".qkc"
    QString FileName() const { return FFileName; }
    void SetSessionStart(TDateTime Start) { FSessionStart = Start; }
    void SetMonitoringAllowed(bool Allowed) { FMonitoringAllowed = Allowed; }
    void SetCommentMarks(TQKMessDataList* Marks) { FMarks = Marks; }

    // The comment editor: shows Text, returns true on OK with Text edited.
    std::function<bool(QByteArray& Text)> Editor;
    // "Delete selected Comment ?": true for Yes.
    std::function<bool()> ConfirmDelete;
    // Before a mark is added (the time graph creates its comment series).
    std::function<void()> BeforeAddMark;
    // After the comments changed (the menu is rebuilt from Items()).
    std::function<void()> OnChanged;

    int Count() const { return int(FItems.size()); }
    const std::vector<TQKCommentMenuItem>& Items() const { return FItems; }
    // "01. yyyy-mm-dd hh:nn:ss text"
    QString Caption(int Index) const;

    // Adds the menu item and the mark in time order; returns the comment's
    // number (1-based; its record index is number - 1).
    int AddCommentItem(quint8 Kind, const QString& MenuText, TDateTime Time);
    // Item, mark and record; returns the number AddCommentItem gave (the
    // record index is number - 1).
    int AddComment(const QByteArray& Text, const QString& FileName, quint8 Kind, TDateTime Time);
    // Time moved on by whole seconds until no comment has it.
    TDateTime FreeCommentTime(TDateTime Time) const;
    // A user comment at the newest sample (connected) or the cursor sample,
    // when 0 < CursorSample <= SampleCount and the editor returns OK.
    int NewComment(int CursorSample, int SampleCount, bool Connected, const QByteArray& DefaultText);
    int AddHeaderComment(const QString& FileName, const QByteArray& HeaderText);
    // Index is the record index. With AppendText the text grows by it;
    // otherwise the editor decides. Kind and time stay.
    bool EditComment(int Index, const QByteArray& AppendText);
    // After confirmation removes mark, record and menu item.
    bool DeleteComment(int Index);
    void LoadComments();
    void ClearComments();

  private:
    // Replaces record Index by Replacement; an empty one deletes it.
    static bool SpliceRecord(int Index, const QByteArray& Replacement, const QString& FileName);
    int SampleIndexOf(TDateTime Time) const;
    void RebuildMarks();
    void Changed();

    QString FFileName;
    TDateTime FSessionStart = 0;
    bool FMonitoringAllowed = false;
    TQKMessDataList* FMarks = nullptr;
    std::vector<TQKCommentMenuItem> FItems;
};
