#pragma once
// The session as a CF NetCDF-4 file: a UTC time axis, one variable per
// channel with its units, standard name and calibration, the GPS position and
// the comments.

#include "export/QKCsvExport.h"

#include <QDateTime>
#include <QString>

class TQKDevice;
class TQKExportStream;

struct TQKNetCdfOptions
{
    bool Raw = false;   // adds the raw words as integer variables
    QString History;    // the command line or action that wrote the file
    QString TimeZoneId; // IANA id; empty: the system time zone at the session
    QDateTime Created;  // the time date_created and history give; invalid: now
    // The session as its file is replayed (QKExportStream.h), or none.
    TQKExportStream* Stream = nullptr;
};

// False with Error naming the file and the cause; a partial file is removed.
bool WriteNetCdf(TQKDevice& Device, const TQKExportRange& Range, const TQKNetCdfOptions& Options,
                 const QString& FileName, QString& Error);
