#pragma once
// The session as a CSV table (RFC 4180, UTF-8): a header row, the local and
// UTC times, one column per channel, the position where the log has GPS and
// the comment of a sample.

#include <QString>

class QIODevice;
class TQKDevice;

// Sample indices of a stretch; Last -1 runs to the end of the session.
struct TQKExportRange
{
    int First = 0;
    int Last = -1;
};

class TQKExportStream;
// False with Error set when the stretch is empty or Out cannot be written.
// Stream: the session as its file is replayed (QKExportStream.h), or none.
bool WriteCsv(TQKDevice& Device, const TQKExportRange& Range, bool Raw, QIODevice& Out, QString& Error,
              TQKExportStream* Stream = nullptr);
// The same into FileName, which takes the table only when it is complete;
// Error names the file and the cause.
bool WriteCsvFile(TQKDevice& Device, const TQKExportRange& Range, bool Raw, const QString& FileName,
                  QString& Error);
