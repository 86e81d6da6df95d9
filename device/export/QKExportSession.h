#pragma once
// What the data exports (text, CSV, NetCDF) take alike from an opened or
// stopped session: the stretch of samples, the comments with their texts,
// the session's clock in local time and UTC and the GPS positions in degrees.

#include "core/QKFunctions.h"
#include "export/QKCsvExport.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class TQKDevice;
class TQKDevCompMonitoring;
class TQKCommentsFile;
struct TMessData;

// Sample indices First..Last of Range within the session (sample 0 is no
// sample); false with Error set when nothing is left.
bool ResolveExportRange(const TQKDevice& Device, const TQKExportRange& Range, int& First, int& Last,
                        QString& Error);
// The same for a session of Samples samples.
bool ResolveExportRange(int Samples, const TQKExportRange& Range, int& First, int& Last, QString& Error);

// A comment of the comments file matched with its menu item, in menu order.
struct TQKExportComment
{
    int Number = 0; // the menu index - 1, as the text export numbers it
    int Sample = 0;
    bool Header = false;
    QByteArray Text; // 8-bit, as the file holds it
    bool operator==(const TQKExportComment&) const = default;
};
// Every comment whose record reads; a broken record ends the list.
std::vector<TQKExportComment> SessionComments(const TQKDevice& Device);
// The same from the menu's items of Comments and the records of the file at Path.
std::vector<TQKExportComment> SessionComments(const TQKCommentsFile& Comments, const QString& Path);

// The sample's record of a channel, or null for a gap or a sample it does not hold.
const TMessData* ExportSample(const TQKDevCompMonitoring& Channel, int Sample);

// The session's time of a sample (SessionStart + n seconds, local as the
// window shows it) and the same instant in UTC. One offset holds for the
// whole session: its samples follow one running clock from the start.
class TQKExportClock
{
  public:
    // TimeZoneId: an IANA id; empty takes the system time zone at the session's start.
    bool Setup(TDateTime SessionStart, const QString& TimeZoneId, QString& Error);
    TDateTime Local(int Sample) const { return FStart + Sample / SecondsPerDay; }
    TDateTime Utc(int Sample) const { return Local(Sample) - FOffsetSeconds / SecondsPerDay; }
    int OffsetSeconds() const { return FOffsetSeconds; } // local minus UTC
    const QString& ZoneId() const { return FZoneId; }
    // "yyyy-MM-ddThh:mm:ss" of DT, appended to Out.
    void AppendIso(std::string& Out, TDateTime DT) const;
    // The offset as ISO 8601 gives it: "+01:00".
    QString OffsetText() const;
    static constexpr double SecondsPerDay = 86400.0;

  private:
    TDateTime FStart = 0;
    int FOffsetSeconds = 0;
    QString FZoneId;
    // The date text last written and the times that surely print it (a
    // millisecond away from its midnights): most samples share it.
    mutable TDateTime FDayFrom = 0, FDayTo = -1;
    mutable std::string FDate;
};

// The threads an export makes its blocks on: the reports' setting, with none
// set a few of the machine's; one with the GPS columns, whose position
// lookup is not made for other threads.
int ExportThreadCount(const TQKDevice& Device);

// A position of the GPS track in degrees, north and east positive.
double PositionDegrees(const QByteArray& Position);

class QIODevice;
// Size bytes at Data into Out, a short write tried again for the rest so that
// a full disk is told with its cause (Out unbuffered: buffered writes report
// success for bytes the disk never took).
bool WriteAllTo(QIODevice& Out, const char* Data, qint64 Size, QString& Error);
