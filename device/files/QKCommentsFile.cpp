#include "files/QKCommentsFile.h"

#include "core/QKLists.h"
#include "files/QKLogNames.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unistd.h>

namespace {
constexpr int TimePos = 6; // 1-based position of the BCD time in a record
constexpr int KindPos = 5;
constexpr int BcdTimeSize = 7;
constexpr double SecondsPerDay = 86400.0;
constexpr const char* CaptionTimeFormat = "yyyy-mm-dd hh:nn:ss";

qint64 Milliseconds(TDateTime T)
{
    return std::llround(T * SecondsPerDay * 1000.0);
}

QString TempName(const QString& FileName)
{
    const QKLogNames::TSplitName s = QKLogNames::SplitFileName(FileName);
    return s.Folder + s.Name + QKLogNames::CommentsTempExt;
}

// The new content reaches the ".qkt" first, then replaces the ".qkc" in one
// rename, so a crash leaves either the old or the new comments.
bool Rewrite(const QString& FileName, const QByteArray& Data)
{
    const QString temp = TempName(FileName);
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = out.write(Data) == Data.size() && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (!ok ||
        std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FileName).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool Append(const QString& FileName, const QByteArray& Record, bool Create)
{
    QFile f(FileName);
    const auto mode =
        Create ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
    return f.open(mode) && f.write(Record) == Record.size() && f.flush() && ::fsync(f.handle()) == 0;
}
} // namespace

QByteArray TQKCommentsFile::CommentRecord(quint8 Kind, TDateTime Time, const QByteArray& Text)
{
    QByteArray r = LongToBE(qint32(Text.size() + RecordHeadSize));
    r.append(char(Kind));
    r.append(DateTimeToBcd7(Time));
    r.append(Text);
    return r;
}

QString TQKCommentsFile::CommentMenuText(const QByteArray& Text)
{
    QByteArray kept;
    bool more = false;
    for (char c : Text) {
        if (c == '\0' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (kept.size() == MenuTextLength) {
            more = true;
            break;
        }
        kept.append(c);
    }
    // The texts are single-byte; Latin-1 shows every byte as one character.
    return QString::fromLatin1(kept) + (more ? "..." : "");
}

std::vector<TQKCommentRecordData> TQKCommentsFile::ReadRecords(const QByteArray& Data, bool* Complete,
                                                               qint64* ValidEnd)
{
    std::vector<TQKCommentRecordData> records;
    qint64 pos = 0;
    bool complete = true;
    while (pos < Data.size()) {
        const QByteArray head = Data.mid(pos, RecordHeadSize);
        const qint64 length = quint32(GetLongBE(head, 1));
        if (head.size() < RecordHeadSize || length < RecordHeadSize || length > Data.size() - pos) {
            complete = false;
            break;
        }
        TQKCommentRecordData r;
        r.Kind = GetByte(head, KindPos);
        r.TimeBcd = head.mid(TimePos - 1, BcdTimeSize);
        r.Time = Bcd7ToDateTime(head, TimePos);
        r.Text = Data.mid(pos + RecordHeadSize, length - RecordHeadSize);
        r.Offset = pos;
        r.Length = length;
        records.push_back(std::move(r));
        pos += length;
    }
    if (Complete)
        *Complete = complete;
    if (ValidEnd)
        *ValidEnd = pos;
    return records;
}

bool TQKCommentsFile::ReadFile(const QString& FileName, QByteArray& Data)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Data = f.readAll();
    return true;
}

bool TQKCommentsFile::InsertCommentRecord(int Index, const QByteArray& Record, const QString& FileName,
                                          bool CreateAllowed)
{
    QByteArray data;
    if (!QFileInfo::exists(FileName))
        return Index == 0 && CreateAllowed && Append(FileName, Record, true);
    if (!ReadFile(FileName, data))
        return false;
    qint64 validEnd = 0;
    const auto records = ReadRecords(data, nullptr, &validEnd);
    const qint64 at = Index >= 0 && Index < qint64(records.size()) ? records[size_t(Index)].Offset : validEnd;
    if (at == data.size())
        return Append(FileName, Record, false);
    // A damaged tail stays behind the new record, so nothing readable is lost.
    return Rewrite(FileName, data.left(at) + Record + data.mid(at));
}

bool TQKCommentsFile::DeleteCommentRecord(int Index, const QString& FileName)
{
    return SpliceRecord(Index, QByteArray(), FileName);
}

bool TQKCommentsFile::ReplaceCommentRecord(int Index, const QByteArray& Record, const QString& FileName)
{
    return SpliceRecord(Index, Record, FileName);
}

bool TQKCommentsFile::SpliceRecord(int Index, const QByteArray& Replacement, const QString& FileName)
{
    QByteArray data;
    if (!ReadFile(FileName, data))
        return false;
    const auto records = ReadRecords(data);
    if (Index < 0 || Index >= int(records.size()))
        return false;
    // Deleting the last comment removes the file.
    if (Replacement.isEmpty() && records.size() == 1)
        return QFile::remove(FileName);
    const auto& r = records[size_t(Index)];
    return Rewrite(FileName, data.left(r.Offset) + Replacement + data.mid(r.Offset + r.Length));
}

bool TQKCommentsFile::WriteHeaderComment(const QString& FileName, TDateTime Time,
                                         const QByteArray& HeaderText, bool CreateAllowed)
{
    return InsertCommentRecord(0, CommentRecord(ckHeader, Time, HeaderText), FileName, CreateAllowed);
}

QByteArray TQKCommentsFile::TemplateText(const QString& FileName)
{
    QByteArray data;
    if (!ReadFile(FileName, data))
        return {};
    QList<QByteArray> lines = data.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a final line break ends the last line
    QByteArray text;
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        text += line + "\r\n";
    }
    return text;
}

QString TQKCommentsFile::Caption(int Index) const
{
    const TQKCommentMenuItem& item = FItems.at(size_t(Index));
    return QString("%1. ").arg(Index + 1, 2, 10, QChar('0')) +
           FormatDateTime(CaptionTimeFormat, item.CommentTime) + ' ' + item.MenuText;
}

int TQKCommentsFile::SampleIndexOf(TDateTime Time) const
{
    return int(std::floor((Time - FSessionStart) * SecondsPerDay + 0.5));
}

void TQKCommentsFile::Changed()
{
    if (OnChanged)
        OnChanged();
}

int TQKCommentsFile::AddCommentItem(quint8 Kind, const QString& MenuText, TDateTime Time)
{
    if (FMarks) {
        if (BeforeAddMark)
            BeforeAddMark();
        TMessData& mark = (*FMarks)[FMarks->Add()];
        mark.Value = Time;
        mark.Tag = Kind;
        FMarks->SortLast();
    }
    // Before the first comment that is later, so equal times keep their order.
    auto at = FItems.begin();
    while (at != FItems.end() && !(at->CommentTime > Time))
        ++at;
    at = FItems.insert(at, TQKCommentMenuItem{Time, Kind, SampleIndexOf(Time), MenuText});
    Changed();
    return int(at - FItems.begin()) + 1;
}

int TQKCommentsFile::AddComment(const QByteArray& Text, const QString& FileName, quint8 Kind, TDateTime Time)
{
    const QByteArray record = CommentRecord(Kind, Time, Text);
    const int number = AddCommentItem(Kind, CommentMenuText(Text), Time);
    InsertCommentRecord(number - 1, record, FileName, FMonitoringAllowed);
    return number;
}

TDateTime TQKCommentsFile::FreeCommentTime(TDateTime Time) const
{
    for (;;) {
        bool taken = false;
        for (const TQKCommentMenuItem& item : FItems)
            taken = taken || Milliseconds(item.CommentTime) == Milliseconds(Time);
        if (!taken)
            return Time;
        Time += 1.0 / SecondsPerDay;
    }
}

int TQKCommentsFile::NewComment(int CursorSample, int SampleCount, bool Connected,
                                const QByteArray& DefaultText)
{
    if (!(CursorSample > 0 && CursorSample <= SampleCount))
        return 0;
    const int sample = Connected ? SampleCount : CursorSample;
    const TDateTime time = FreeCommentTime(FSessionStart + sample / SecondsPerDay);
    QByteArray text = DefaultText;
    if (!Editor || !Editor(text))
        return 0;
    return AddComment(text, FFileName, ckUser, time);
}

int TQKCommentsFile::AddHeaderComment(const QString& FileName, const QByteArray& HeaderText)
{
    return AddComment(HeaderText, FileName, ckHeader, FSessionStart);
}

bool TQKCommentsFile::EditComment(int Index, const QByteArray& AppendText)
{
    QByteArray data;
    if (!ReadFile(FFileName, data))
        return false;
    const auto records = ReadRecords(data);
    if (Index < 0 || Index >= int(records.size()))
        return false;
    const TQKCommentRecordData& old = records[size_t(Index)];
    QByteArray text = old.Text;
    if (!AppendText.isEmpty()) {
        text += AppendText;
    } else if (!Editor || !Editor(text) || text == old.Text) {
        return false;
    }
    // Kind and time bytes stay exactly as stored.
    QByteArray record = LongToBE(qint32(text.size() + RecordHeadSize));
    record.append(char(old.Kind));
    record.append(old.TimeBcd);
    record.append(text);
    if (!ReplaceCommentRecord(Index, record, FFileName))
        return false;
    if (Index < Count()) {
        FItems[size_t(Index)].MenuText = CommentMenuText(text);
        Changed();
    }
    return true;
}

bool TQKCommentsFile::DeleteComment(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    if (ConfirmDelete && !ConfirmDelete())
        return false;
    FItems.erase(FItems.begin() + Index);
    RebuildMarks();
    DeleteCommentRecord(Index, FFileName);
    Changed();
    return true;
}

void TQKCommentsFile::RebuildMarks()
{
    if (!FMarks)
        return;
    FMarks->Clear();
    for (const TQKCommentMenuItem& item : FItems) {
        TMessData& mark = (*FMarks)[FMarks->Add()];
        mark.Value = item.CommentTime;
        mark.Tag = item.CommentKind;
    }
}

void TQKCommentsFile::LoadComments()
{
    QByteArray data;
    if (!ReadFile(FFileName, data))
        return;
    const auto records = ReadRecords(data);
    if (records.empty())
        return;
    // One sort instead of a sorted insert per record, with the same order as
    // adding them one by one: a later equal time goes after the earlier.
    std::vector<TQKCommentMenuItem> all = std::move(FItems);
    all.reserve(all.size() + records.size());
    for (const TQKCommentRecordData& r : records)
        all.push_back(TQKCommentMenuItem{r.Time, r.Kind, SampleIndexOf(r.Time), CommentMenuText(r.Text)});
    std::vector<size_t> order(all.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&all](size_t A, size_t B) {
        return all[A].CommentTime < all[B].CommentTime || (all[A].CommentTime == all[B].CommentTime && A < B);
    });
    FItems.clear();
    FItems.reserve(all.size());
    for (size_t i : order)
        FItems.push_back(std::move(all[i]));
    if (FMarks && BeforeAddMark)
        BeforeAddMark();
    RebuildMarks();
    Changed();
}

void TQKCommentsFile::ClearComments()
{
    FItems.clear();
    if (FMarks)
        FMarks->Clear();
    Changed();
}
