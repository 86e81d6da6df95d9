/*
 * Holds a schedule file as one flat list of lines, FLines, and finds a record by arithmetic:
 * record Index starts at line Index * RecordLines(). Load fills the list, the editing methods
 * change it in memory, and nothing reaches the disk until Save writes the text from Serialise. A
 * Load that fails leaves the list empty, not with its former records.
 */
#include "schedules/QKScheduleFile.h"

#include "core/QKFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

const QString ScheduleSuffix = QStringLiteral("_Schedules.qka");
const QString StepScheduleSuffix = QStringLiteral("_StepSchedules.qka");

namespace {
// A record is accepted only with at least this many lines: empty, name, value.
constexpr int MinimumLines = 3;
// The first value line; the record's length is counted from the line after it.
constexpr int FirstCountedLine = 3;

QStringList SplitLines(const QByteArray& Text)
{
    QStringList Lines = QString::fromLatin1(Text).split(QLatin1Char('\n'));
    // A line break at the end does not start another line.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    for (QString& L : Lines)
        if (L.endsWith(QLatin1Char('\r')))
            L.chop(1);
    return Lines;
}

std::optional<double> NumberOf(const QString& Line)
{
    bool Ok = false;
    const double V = Line.trimmed().toDouble(&Ok);
    if (!Ok || !std::isfinite(V))
        return std::nullopt;
    return V;
}
} // namespace

// At least one value keeps RecordLines() at 3 or more, so Count() never divides by zero.
TQKScheduleFile::TQKScheduleFile(int ValueCount) : FValueCount(std::max(1, ValueCount)) {}

int TQKScheduleFile::RecordLengthOf(const QStringList& Lines)
{
    if (Lines.size() < MinimumLines || !Lines.first().isEmpty())
        return 0;
    // Only the first record is measured, up to the empty line that opens the next one. The lines
    // "", "A", "5", "4", "" give 4: two values + 2.
    int Length = FirstCountedLine;
    while (Length < Lines.size() && !Lines[Length].isEmpty())
        ++Length;
    return Length;
}

TQKScheduleFile::TLoadResult TQKScheduleFile::Load(const QString& FileName)
{
    FLines.clear();
    QFile F(FileName);
    if (!F.exists())
        return lrMissing;
    if (!F.open(QIODevice::ReadOnly))
        return lrUnreadable;
    const QStringList Lines = SplitLines(F.readAll());
    const int Length = RecordLengthOf(Lines);
    if (Length == 0)
        return lrNotAccepted;
    if (Length != RecordLines())
        return lrOtherLength;
    FLines = Lines;
    return lrLoaded;
}

QString TQKScheduleFile::Name(int Index) const
{
    return ValidIndex(Index) ? FLines[Index * RecordLines() + 1] : QString();
}

void TQKScheduleFile::Rename(int Index, const QString& Name)
{
    if (ValidIndex(Index))
        FLines[Index * RecordLines() + 1] = Name;
}

std::optional<std::vector<double>> TQKScheduleFile::Values(int Index) const
{
    if (!ValidIndex(Index))
        return std::nullopt;
    std::vector<double> R;
    for (int I = 0; I < FValueCount; ++I) {
        // The + 2 skips the record's empty line and its name. One bad line voids the whole record,
        // so a caller never gets fewer than FValueCount values.
        const std::optional<double> V = NumberOf(FLines[Index * RecordLines() + 2 + I]);
        if (!V)
            return std::nullopt;
        R.push_back(*V);
    }
    return R;
}

QString TQKScheduleFile::DefaultName(const std::vector<double>& Values)
{
    if (Values.empty())
        return QString();
    return FloatToStr(Values.front()) + QLatin1Char('-') + FloatToStr(Values.back());
}

void TQKScheduleFile::Append(const std::vector<double>& Values)
{
    QStringList Record{QString(), DefaultName(Values)};
    // Missing values are filled with 0 and surplus ones dropped, since every record must have
    // exactly RecordLines() lines.
    for (int I = 0; I < FValueCount; ++I)
        Record << FloatToStr(I < static_cast<int>(Values.size()) ? Values[I] : 0.0);
    const int At = Count() * RecordLines();
    for (int I = 0; I < Record.size(); ++I)
        FLines.insert(At + I, Record[I]);
}

void TQKScheduleFile::Swap(int A, int B)
{
    if (!ValidIndex(A) || !ValidIndex(B) || A == B)
        return;
    // Line by line is enough because all records have the same length.
    for (int I = 0; I < RecordLines(); ++I)
        FLines.swapItemsAt(A * RecordLines() + I, B * RecordLines() + I);
}

void TQKScheduleFile::Delete(int Index)
{
    if (ValidIndex(Index))
        FLines.remove(Index * RecordLines(), RecordLines());
}

QByteArray TQKScheduleFile::Serialise() const
{
    QByteArray Out;
    for (const QString& L : FLines)
        Out += L.toLatin1() + "\r\n";
    return Out;
}

bool TQKScheduleFile::Save(const QString& FileName) const
{
    const QString Folder = QFileInfo(FileName).absolutePath();
    if (!QDir().mkpath(Folder))
        return false;
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    const QByteArray Text = Serialise();
    // Leaving without commit() discards the temporary file, so the old file stays whole.
    if (F.write(Text) != Text.size())
        return false;
    return F.commit();
}

QString ScheduleFileName(const QString& LogFolder, const QString& DeviceName, quint16 IdentNo,
                         const QString& Suffix)
{
    // No separator is added, so LogFolder must end with one; otherwise the folder's name runs into
    // the device name.
    return LogFolder + DeviceName + QLatin1Char('_') + QString::number(IdentNo) + Suffix;
}
