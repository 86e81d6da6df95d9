/*
 * Answers what the sample table shows at a column and row, computing each text on request.
 * ColumnKind sorts a column into time, channel or GPS, and widths, headers and cells all branch on
 * its result. Channel texts come from the channel objects, which are only pointed to and not
 * owned; GPS texts come from the lookup function.
 */
#include "comp/QKTableCells.h"

#include "comp/QKDevCompMonitoring.h"

namespace {
// Date-time values count days, so one second is 1/86400.
constexpr double OneSecond = 1.0 / 86400.0;
}

TQKTableCells::TQKTableCells(std::vector<TQKDevCompMonitoring*> Channels, TDateTime SessionStart,
                             bool GPSColumns, TGPSLookup GPS)
    : FChannels(std::move(Channels)), FSessionStart(SessionStart), FGPSColumns(GPSColumns),
      FGPS(std::move(GPS))
{
}

int TQKTableCells::ColumnCount() const
{
    return 1 + int(FChannels.size()) + (FGPSColumns ? GPSColumnCount : 0);
}

TQKTableColumnKind TQKTableCells::ColumnKind(int Col) const
{
    const int Channels = int(FChannels.size());
    if (Col <= 0)
        return tcTime;
    if (Col <= Channels)
        return tcChannel;
    // With two channels, columns 1 and 2 are channels, 3 is latitude, 4 longitude and 5 UTC.
    // Neither FGPSColumns nor the column count is checked here, so a higher column also counts as
    // UTC.
    switch (Col - Channels) {
    case 1:
        return tcLatitude;
    case 2:
        return tcLongitude;
    default:
        return tcUTC;
    }
}

int TQKTableCells::ColumnWidth(int Col) const
{
    switch (ColumnKind(Col)) {
    case tcTime:
        return TimeColumnWidth;
    case tcChannel:
        return ChannelColumnWidth;
    case tcLatitude:
        return LatitudeWidth;
    case tcLongitude:
        return LongitudeWidth;
    case tcUTC:
        return UTCWidth;
    }
    return ChannelColumnWidth;
}

TQKDevCompMonitoring* TQKTableCells::ChannelAt(int Col) const
{
    // Column 0 is the time, so channel column 1 is FChannels[0].
    return ColumnKind(Col) == tcChannel ? FChannels[Col - 1] : nullptr;
}

TQKTableHeader TQKTableCells::Header(int Col) const
{
    switch (ColumnKind(Col)) {
    case tcTime:
        return {QStringLiteral("Time"), QStringLiteral("[hh:mm:ss]"), false};
    case tcChannel: {
        const TQKDevCompMonitoring* C = ChannelAt(Col);
        return {C->CompName, "[" + C->CompUnit + "]", C->Averaging()};
    }
    case tcLatitude:
        return {QString(), QStringLiteral("Latitude"), false};
    case tcLongitude:
        return {QString(), QStringLiteral("Longitude"), false};
    case tcUTC:
        return {QString(), QStringLiteral("UTC"), false};
    }
    return {};
}

bool TQKTableCells::FixOf(int Sample, TQKGPSFix& Fix) const
{
    // No list, a sample beyond it or a record without time: no fix.
    if (!FGPS || Sample < 1 || !FGPS(Sample, Fix))
        return false;
    // A lookup may succeed for a record that has no time yet; UTC 0 marks it as no fix.
    return Fix.UTC > 0;
}

QString TQKTableCells::Cell(int Col, int Row) const
{
    // Row 0 is the header, whose texts come from Header.
    if (Row < 1)
        return QString();
    switch (ColumnKind(Col)) {
    case tcTime:
        // Samples are taken as one second apart: row 90 shows the session start plus 1 min 30 s.
        return FormatDateTime(QStringLiteral("hh:nn:ss"), FSessionStart + Row * OneSecond);
    case tcChannel:
        return ChannelAt(Col)->FormatValue(Row);
    default:
        break;
    }
    // Reached by GPS columns only, so time and channel cells never call the lookup.
    TQKGPSFix Fix;
    if (!FixOf(Row, Fix))
        return QString();
    switch (ColumnKind(Col)) {
    case tcLatitude:
        return PositionToStr(Fix.Latitude);
    case tcLongitude:
        return PositionToStr(Fix.Longitude);
    default:
        return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Fix.UTC);
    }
}
