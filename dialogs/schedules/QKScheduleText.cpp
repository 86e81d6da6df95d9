/*
 * Builds the texts that exports and reports share from plain arguments, keeping no state between
 * calls.
 */
#include "schedules/QKScheduleText.h"

#include "schedules/QKScheduleMinutes.h"

#include <QFileInfo>

#include <algorithm>

const QString NotReadText = QStringLiteral("not read");

QString ScheduleExportHeader(const QString& LongName, const QString& DeviceName, quint16 IdentNo,
                             const QString& Title)
{
    return LongName + QLatin1Char(' ') + DeviceName + QStringLiteral(" IdentNo.: ") +
           QString::number(IdentNo) + QLatin1Char(' ') + Title;
}

QString DurationText(qint64 Minutes)
{
    // Limiting comes before the split, so neither part can turn negative: -5 gives "0000:00",
    // while 135 gives 135 / 60 = 2 and 135 % 60 = 15, "0002:15".
    const qint64 M = std::clamp<qint64>(Minutes, 0, LongestStep);
    return QStringLiteral("%1:%2").arg(M / 60, 4, 10, QLatin1Char('0')).arg(M % 60, 2, 10, QLatin1Char('0'));
}

QString HoursMinutesText(quint16 Hours, quint8 Minutes)
{
    return QStringLiteral("%1:%2").arg(Hours, 4, 10, QLatin1Char('0')).arg(Minutes, 2, 10, QLatin1Char('0'));
}

QString
ScheduleExportFileName(const std::function<QString(const QString& Folder, const QString& Proposed)>& Choose,
                       const QString& Folder, const QString& Proposed)
{
    QString Name = Choose(Folder, Proposed);
    // An empty name must stay empty, or a cancelled choice would come back as a file called
    // ".txt".
    if (!Name.isEmpty() && QFileInfo(Name).suffix().isEmpty())
        Name += QStringLiteral(".txt");
    return Name;
}
