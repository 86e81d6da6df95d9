/*
 * Settles which samples an export covers, pairs the comments file's texts with the menu's items,
 * looks up channel records, turns sample numbers into times and pushes bytes out in full. The
 * clock needs Setup before its other methods: it fixes the start and the one UTC offset on which
 * Local, Utc and OffsetText rest. AppendIso is const but rewrites the kept date, so threads that
 * run at once need a clock each.
 */
#include "export/QKExportSession.h"

#include "QKDevice.h"
#include "QKDeviceReports.h"
#include "QKDeviceViews.h"
#include "comp/QKDevCompMonitoring.h"
#include "export/QKExportFormat.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <thread>

namespace {

constexpr int HemisphereByte = 5; // of a position group, 1-based

} // namespace

bool ResolveExportRange(const TQKDevice& Device, const TQKExportRange& Range, int& First, int& Last,
                        QString& Error)
{
    return ResolveExportRange(Device.SampleCount, Range, First, Last, Error);
}

bool ResolveExportRange(int Samples, const TQKExportRange& Range, int& First, int& Last, QString& Error)
{
    // A first sample below 1 becomes 1, and a negative last one means up to the end. With 100
    // samples, 0 to -1 gives 1 to 100 and 90 to 200 gives 90 to 100, while 101 to -1 leaves First
    // above Last and fails.
    First = std::max(Range.First, 1);
    Last = Range.Last < 0 ? Samples : std::min(Range.Last, Samples);
    if (First > Last) {
        Error = Samples <= 0 ? QStringLiteral("The session holds no samples.")
                             : QStringLiteral("No samples between %1 and %2 (the session holds 1 to %3).")
                                   .arg(Range.First)
                                   .arg(Range.Last)
                                   .arg(Samples);
        return false;
    }
    return true;
}

std::vector<TQKExportComment> SessionComments(const TQKDevice& Device)
{
    return SessionComments(Device.Comments().Comments, Device.Comments().CommentsFileName());
}

std::vector<TQKExportComment> SessionComments(const TQKCommentsFile& Comments, const QString& Path)
{
    std::vector<TQKExportComment> Result;
    QByteArray Data;
    if (Comments.Count() <= 0 || !QFileInfo(Path).isFile() || !TQKCommentsFile::ReadFile(Path, Data))
        return Result;
    const auto Records = TQKCommentsFile::ReadRecords(Data);
    const auto& Items = Comments.Items();
    // Records and menu items are paired by position, so the shorter list decides: 5 items with 3
    // readable records give comments 1 to 3.
    const size_t N = std::min(Records.size(), Items.size());
    Result.reserve(N);
    for (size_t I = 0; I < N; ++I)
        Result.push_back(
            {int(I) + 1, Items[I].SampleIndex, Items[I].CommentKind == ckHeader, Records[I].Text});
    return Result;
}

const TMessData* ExportSample(const TQKDevCompMonitoring& Channel, int Sample)
{
    if (Sample < 0 || Sample >= Channel.Values.Count())
        return nullptr;
    const TMessData& D = Channel.Values[Sample];
    return D.Gap ? nullptr : &D;
}

bool TQKExportClock::Setup(TDateTime SessionStart, const QString& TimeZoneId, QString& Error)
{
    FStart = SessionStart;
    const QTimeZone Zone =
        TimeZoneId.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(TimeZoneId.toUtf8());
    if (!Zone.isValid()) {
        Error = QStringLiteral("Unknown time zone \"%1\".").arg(TimeZoneId);
        return false;
    }
    FZoneId = QString::fromUtf8(Zone.id());
    // The local start read as wall-clock time of the zone; a start in the
    // hour a clock change skips takes the offset before the change.
    QDateTime Wall = DateTimeToQDateTime(SessionStart);
    // Date and time are taken over unchanged and only the zone is replaced; a conversion to the
    // zone would move 14:00 to another hour.
    Wall = QDateTime(Wall.date(), Wall.time(), Zone);
    if (!Wall.isValid()) {
        Error = QStringLiteral("The session's start %1 is no time of the zone \"%2\".")
                    .arg(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), SessionStart), FZoneId);
        return false;
    }
    FOffsetSeconds = Wall.offsetFromUtc();
    return true;
}

void TQKExportClock::AppendIso(std::string& Out, TDateTime DT) const
{
    // The range 0 to -1 holds no time, so the first call, and the one after a time too near
    // midnight, formats the date afresh.
    if (DT < FDayFrom || DT >= FDayTo) {
        constexpr TDateTime Margin = 1.0 / 86400000.0; // the millisecond the text rounds to
        const TDateTime Day = std::floor(DT);
        const bool Inside = DT >= Day + Margin && DT < Day + 1 - Margin;
        // Near a midnight the text may be either day's: that time is not kept.
        FDayFrom = Inside ? Day + Margin : 0;
        FDayTo = Inside ? Day + 1 - Margin : -1;
        FDate = FormatDateTime(QStringLiteral("yyyy-mm-dd"), DT).toStdString() + 'T';
    }
    Out += FDate;
    AppendTimeOfDay(Out, DT);
}

QString TQKExportClock::OffsetText() const
{
    // The sign is set apart from the digits, which come from the absolute value: -12600 gives 3
    // hours and 1800 seconds, printed as "-03:30".
    const int Abs = std::abs(FOffsetSeconds);
    return QStringLiteral("%1%2:%3")
        .arg(FOffsetSeconds < 0 ? '-' : '+')
        .arg(Abs / 3600, 2, 10, QLatin1Char('0'))
        .arg(Abs % 3600 / 60, 2, 10, QLatin1Char('0'));
}

bool WriteAllTo(QIODevice& Out, const char* Data, qint64 Size, QString& Error)
{
    qint64 Done = 0;
    while (Done < Size) {
        const qint64 N = Out.write(Data + Done, Size - Done);
        // Zero bytes taken count as a failure too, as the loop would otherwise never end.
        if (N <= 0) {
            Error = Out.errorString().isEmpty() ? QStringLiteral("Write error.") : Out.errorString();
            return false;
        }
        Done += N;
    }
    return true;
}

int ExportThreadCount(const TQKDevice& Device)
{
    if (Device.Views().GPSPanelVisible)
        return 1;
    const int Threads = Device.Reports().ExportThreads;
    // One processor is left free within 1 to 4 threads: 8 give 4, 3 give 2, and 1 or an unknown
    // count (0) gives 1.
    return Threads > 0 ? Threads : std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
}

double PositionDegrees(const QByteArray& Position)
{
    const double Degrees = GetByte(Position, 1);
    // Bytes 2 to 4 are whole minutes, hundredths and ten-thousandths: 48, 30, 50, 0 is 30.5
    // minutes, so 48.50833 degrees, negative with 'S' or 'W'.
    const double Minutes =
        GetByte(Position, 2) + GetByte(Position, 3) / 100.0 + GetByte(Position, 4) / 10000.0;
    const quint8 Hemisphere = GetByte(Position, HemisphereByte);
    const double Value = Degrees + Minutes / 60.0;
    return Hemisphere == 'S' || Hemisphere == 'W' ? -Value : Value;
}
