/*
 * Cuts a session's fixes out of the continuous logs and lays them on a grid of one entry per
 * second, so an index is the number of seconds since the begin. ExtractTrack and LoadTrack both
 * keep J as the next second to fill, pad gaps with empty fixes and drop fixes before J. The
 * session file holds only the real fixes; LoadTrack rebuilds the gaps from their times.
 */
#include "gps/QKGPSTrackFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// Rounds days to the nearest second, so a time stored as 41.9999 s counts as 42, not 41.
qint64 WholeSecond(TDateTime T)
{
    return Trunc(T * 86400.0 + 0.5);
}

// Appends empty fixes while J < Until and J <= Last.
void PadTo(TQKGPSDataList& List, qint64& J, qint64 Until, qint64 Last)
{
    // J moves with the list: from 100 with Until 103, three empty fixes are added and J becomes
    // 103.
    while (J < Until && J <= Last) {
        List.AppendEmpty();
        ++J;
    }
}

} // namespace

bool TrackFileStart(const QString& FileName, TDateTime& Start)
{
    // "UTC_yyyymmdd_hhnnss.qkg"
    static const QString Prefix = QStringLiteral("UTC_");
    // The prefix, date, underscore and time take 4 + 8 + 1 + 6 = 19 characters; the length test
    // comes first because it guards the index 12.
    if (FileName.size() < 19 || !FileName.startsWith(Prefix, Qt::CaseInsensitive) || FileName[12] != '_')
        return false;
    auto Num = [&FileName](int From, int Len, bool& Ok) { return FileName.mid(From, Len).toInt(&Ok); };
    bool A, B, C, D, E, F;
    const int Year = Num(4, 4, A), Month = Num(8, 2, B), Day = Num(10, 2, C);
    const int Hour = Num(13, 2, D), Min = Num(15, 2, E), Sec = Num(17, 2, F);
    TDateTime Date = 0, Time = 0;
    if (!(A && B && C && D && E && F) || !TryEncodeDate(Year, Month, Day, Date) ||
        !TryEncodeTime(Hour, Min, Sec, 0, Time))
        return false;
    // Set only on success; a refused name leaves Start as it was.
    Start = Date + Time;
    return true;
}

std::vector<TQKTrackFileName> ListTrackFiles(const QString& Folder)
{
    std::vector<TQKTrackFileName> R;
    const QStringList Names =
        QDir(Folder).entryList({QStringLiteral("*.qkg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& N : Names) {
        TDateTime Start = 0;
        if (TrackFileStart(N, Start))
            R.push_back({QDir(Folder).filePath(N), Start});
    }
    return R;
}

std::vector<TGPSFix> ReadTrackFile(const QString& Path)
{
    std::vector<TGPSFix> R;
    QFile F(Path);
    // A file that cannot be opened reads like an empty one, so ExtractTrack goes on with the next.
    if (!F.open(QIODevice::ReadOnly))
        return R;
    const QByteArray All = F.readAll();
    const int Count = int(All.size() / GPSFixSize);
    R.reserve(size_t(Count));
    for (int I = 0; I < Count; ++I)
        R.push_back(DecodeGPSFix(All.constData() + qsizetype(I) * GPSFixSize));
    return R;
}

bool WriteTrackFile(const QString& Path, const TQKGPSDataList& List)
{
    QSaveFile F(Path);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    QByteArray Out;
    for (int I = 0; I < List.Count(); ++I)
        if (!List.At(I).IsEmpty())
            Out += EncodeGPSFix(List.At(I));
    // Only commit replaces an existing file; after a short write it is not called and the old file
    // stays.
    return F.write(Out) == Out.size() && F.commit();
}

bool ExtractTrack(TQKGPSDataList& List, const QString& Folder, const QString& FileName, TDateTime BeginUTC,
                  TDateTime EndUTC)
{
    const std::vector<TQKTrackFileName> All = ListTrackFiles(Folder);
    // The files that start before the end: the newest one starting at or
    // before the begin, then those starting after it.
    std::vector<TQKTrackFileName> Used;
    const TQKTrackFileName* Before = nullptr;
    for (const TQKTrackFileName& F : All) {
        if (!(F.Start < EndUTC))
            continue;
        // Name order makes the last match the newest. With files from 08:00, 10:00 and 12:00 and a
        // session from 10:30 to 12:30, those of 10:00 and 12:00 are used.
        if (F.Start <= BeginUTC)
            Before = &F;
        else
            Used.push_back(F);
    }
    if (Before)
        Used.insert(Used.begin(), *Before);

    const qint64 First = WholeSecond(BeginUTC), Last = WholeSecond(EndUTC);
    List.Clear();
    qint64 J = First;
    for (const TQKTrackFileName& F : Used) {
        for (const TGPSFix& Fix : ReadTrackFile(F.Path)) {
            const qint64 T = WholeSecond(Fix.UTC);
            // Of two fixes in the same second the first one wins.
            if (T > Last || T < J)
                continue;
            PadTo(List, J, T, Last);
            if (J > Last)
                break;
            List.Append(Fix);
            ++J;
        }
        if (J > Last)
            break;
    }
    // Every sample of the session has its entry, with or without a fix.
    PadTo(List, J, Last + 1, Last);
    // The result tells only of the writing; a session without any fix still succeeds.
    return WriteTrackFile(FileName, List);
}

bool LoadTrack(TQKGPSDataList& List, const QString& FileName, TDateTime BeginUTC, TDateTime EndUTC)
{
    if (!QFileInfo::exists(FileName))
        return false;
    const qint64 First = WholeSecond(BeginUTC), Last = WholeSecond(EndUTC);
    List.Clear();
    List.AppendEmpty();
    // Entry 0 stands for First, so a fix at that second is skipped. With First 100 and a fix at
    // 103, entries 1 and 2 are padded, the fix becomes entry 3 and J is 104.
    qint64 J = First + 1;
    bool AnyFix = false;
    for (const TGPSFix& Fix : ReadTrackFile(FileName)) {
        const qint64 T = WholeSecond(Fix.UTC);
        if (T < J || T > Last)
            continue;
        PadTo(List, J, T, Last);
        List.Append(Fix);
        J = T + 1;
        AnyFix = true;
    }
    PadTo(List, J, Last + 1, Last);
    return AnyFix;
}
