#pragma once
// Saves an opened file whose configuration a dialog changed as a copy under
// a new name: the old header, the new configuration records, then the old
// data and gap records, so a configuration of another length never damages
// the data. The comments and GPS track files are copied beside it.

#include "core/QKFunctions.h"
#include "files/QKLogHeader.h"

#include <QByteArray>
#include <QString>
#include <functional>

enum class TQKSaveAnswer { Save, DontSave, Cancel };

enum class TQKSaveResult {
    NotModified, // nothing to save
    Saved,
    Discarded, // "Don't Save"
    Cancelled, // the operator keeps the file open
    Failed     // the copy could not be written; FileModified stays set
};

struct TQKManipulatedFile
{
    QString LogFolder;   // ending with "/"
    QString LogFileName; // without extension; becomes the copy's name when saved
    QString DeviceName;
    quint16 IdentNo = 0;
    TDateTime SessionStart = 0;
    bool FileModified = false;
};

class TQKManipulatedFileSaver
{
  public:
    // Asks (Ask may be empty: Save) and saves. NewConfigRecords are the
    // present ConfigRecords. Message says what failed. The close may go on
    // unless the result is Cancelled or Failed.
    static TQKSaveResult SaveManipulatedFile(TQKManipulatedFile& File, const QByteArray& NewConfigRecords,
                                             const std::function<TQKSaveAnswer()>& Ask,
                                             QString* Message = nullptr);
    // The copy's name: LogFileName without a number suffix behind the base
    // name, then "_n" with the first free n >= 1.
    static QString NewFileName(const TQKManipulatedFile& File);
    // Writes Source's header, NewConfigRecords and Source's records after its
    // configuration to Target (through a temporary file).
    static bool WriteCopy(const QString& Source, const QString& Target, const QByteArray& NewConfigRecords,
                          QString* Message);
};
