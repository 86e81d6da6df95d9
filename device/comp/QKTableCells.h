#pragma once
// The texts of the table of samples: the time column, one column per channel
// and, when a GPS link delivers positions, latitude, longitude and UTC.
// Row r (from 1) is sample r; row 0 is the header. Any sample without a GPS
// record (beyond the list, no list at all, or no UTC time) has no fix and
// shows empty GPS cells.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TQKDevCompMonitoring;

// The GPS record of one sample.
struct TQKGPSFix
{
    QByteArray Latitude; // as PositionToStr reads it
    QByteArray Longitude;
    TDateTime UTC = 0; // 0: no fix
};

enum TQKTableColumnKind : quint8 { tcTime, tcChannel, tcLatitude, tcLongitude, tcUTC };

// The header of a column: two lines, and a line over the name of a filtered channel.
struct TQKTableHeader
{
    QString Name; // first line
    QString Unit; // second line
    bool Filtered = false;
};

class TQKTableCells
{
  public:
    static constexpr int GPSColumnCount = 3;
    static constexpr int TimeColumnWidth = 60;
    static constexpr int ChannelColumnWidth = 64;
    static constexpr int LatitudeWidth = 85, LongitudeWidth = 85, UTCWidth = 120;
    static constexpr int RowHeight = 20;
    static constexpr int HeaderHeight = 40;

    // GPS record of a sample: false when there is none.
    using TGPSLookup = std::function<bool(int Sample, TQKGPSFix& Fix)>;

    TQKTableCells(std::vector<TQKDevCompMonitoring*> Channels, TDateTime SessionStart, bool GPSColumns,
                  TGPSLookup GPS);

    int ColumnCount() const;
    TQKTableColumnKind ColumnKind(int Col) const;
    int ColumnWidth(int Col) const;
    // The channel of a channel column, else null.
    TQKDevCompMonitoring* ChannelAt(int Col) const;
    TQKTableHeader Header(int Col) const;
    // The text of data row Row (sample Row); empty outside the table or for a gap.
    QString Cell(int Col, int Row) const;
    bool HasGPSColumns() const { return FGPSColumns; }
    const std::vector<TQKDevCompMonitoring*>& Channels() const { return FChannels; }

  private:
    bool FixOf(int Sample, TQKGPSFix& Fix) const;

    std::vector<TQKDevCompMonitoring*> FChannels; // the copy taken when the table is built
    TDateTime FSessionStart;
    bool FGPSColumns;
    TGPSLookup FGPS;
};
