#pragma once
// Texts that every programming dialog's export and report share.

#include <QString>
#include <QtGlobal>
#include <functional>

// The first line of a schedule export: long device name, short name, ident
// number and the dialog's title.
QString ScheduleExportHeader(const QString& LongName, const QString& DeviceName, quint16 IdentNo,
                             const QString& Title);
// The export file the operator chose in the log folder, ".txt" added when
// the name has no extension; empty when nothing was chosen.
QString
ScheduleExportFileName(const std::function<QString(const QString& Folder, const QString& Proposed)>& Choose,
                       const QString& Folder, const QString& Proposed);
// "hhhh:mm" of a step in minutes; below 0 counts as 0, beyond the longest step as it.
QString DurationText(qint64 Minutes);
// "hhhh:mm" of an interval.
QString HoursMinutesText(quint16 Hours, quint8 Minutes);

// What a row whose read failed shows.
extern const QString NotReadText;
