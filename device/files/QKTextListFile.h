#pragma once
// A prepared list of lines as a text file: 8-bit text, CR LF ended (the
// programming dialogs' schedule exports).

#include "core/QKFunctions.h"

#include <QString>
#include <QStringList>

// False when the file could not be written; an old file then stays.
bool SaveLinesToTextFile(const QStringList& Lines, const QString& FileName);
// The name proposed for a list: the log's name when one is open, otherwise
// the device's name, ident number and the time.
QString ProposedListFileName(const QString& LogFileName, const QString& DeviceName, quint16 IdentNo,
                             TDateTime Now);
