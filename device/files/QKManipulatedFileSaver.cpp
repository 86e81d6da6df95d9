/*
 * Saves a changed configuration by writing a new log instead of patching the old one.
 * SaveManipulatedFile asks the operator, takes a free name from NewFileName, lets WriteCopy join
 * old header, new configuration and old records, and then copies the files beside the log. The
 * caller's TQKManipulatedFile carries the state: its name and modified flag change after a
 * successful copy, so a failure leaves it ready for another try.
 */
#include "files/QKManipulatedFileSaver.h"

#include "files/QKLogNames.h"
#include "files/QKLogReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// 1 MiB (1048576 bytes) per step, so a long log is not loaded into memory at once.
constexpr qint64 CopyChunk = 1 << 20;

void SetMessage(QString* Message, const QString& Text)
{
    if (Message)
        *Message = Text;
}

// Copies a beside-file (comments, GPS track) unless the target exists.
void CopyBeside(const QString& FromBase, const QString& ToBase, const char* Ext)
{
    const QString from = FromBase + Ext;
    const QString to = ToBase + Ext;
    if (QFileInfo::exists(from) && !QFileInfo::exists(to))
        QFile::copy(from, to);
}
} // namespace

// A name that starts with the base loses what follows it: base_2 goes back to base before a free
// number is sought, so repeated saves do not pile up as base_2_1. A renamed file keeps its own
// name as the stem.
QString TQKManipulatedFileSaver::NewFileName(const TQKManipulatedFile& File)
{
    const QString base = QKLogNames::LogBaseName(File.DeviceName, File.IdentNo, File.SessionStart);
    const QString name = File.LogFileName.startsWith(base) ? base : File.LogFileName;
    return QKLogNames::FirstFreeSuffixedName(File.LogFolder, name);
}

bool TQKManipulatedFileSaver::WriteCopy(const QString& Source, const QString& Target,
                                        const QByteArray& NewConfigRecords, QString* Message)
{
    // The reader checks the source and supplies the header bytes and the offset where the old
    // configuration ends.
    TQKLogReader reader;
    if (!reader.Open(Source)) {
        SetMessage(Message, reader.Message());
        return false;
    }
    QFile in(Source);
    QSaveFile out(Target);
    // Starting at DataOffset skips the old header and configuration; both are written anew below.
    if (!in.open(QIODevice::ReadOnly) || !in.seek(reader.DataOffset()) || !out.open(QIODevice::WriteOnly)) {
        SetMessage(Message, "Cannot copy " + Source + " to " + Target);
        return false;
    }
    bool ok = out.write(reader.HeaderBytes()) == reader.HeaderBytes().size() &&
              out.write(NewConfigRecords) == NewConfigRecords.size();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(CopyChunk);
        // An empty chunk before the end means a read error. It counts as failure, otherwise the
        // loop would go on without progress.
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    if (!ok || !out.commit()) {
        // Drops the temporary file, so a partial copy does not appear under Target.
        out.cancelWriting();
        SetMessage(Message, "Cannot write " + Target + ": " + out.errorString());
        return false;
    }
    return true;
}

TQKSaveResult TQKManipulatedFileSaver::SaveManipulatedFile(TQKManipulatedFile& File,
                                                           const QByteArray& NewConfigRecords,
                                                           const std::function<TQKSaveAnswer()>& Ask,
                                                           QString* Message)
{
    if (!File.FileModified)
        return TQKSaveResult::NotModified;
    const TQKSaveAnswer answer = Ask ? Ask() : TQKSaveAnswer::Save;
    if (answer == TQKSaveAnswer::Cancel)
        return TQKSaveResult::Cancelled;
    if (answer == TQKSaveAnswer::DontSave) {
        // The changes are given up, so a later call returns NotModified and does not ask again.
        File.FileModified = false;
        return TQKSaveResult::Discarded;
    }
    const QString oldBase = File.LogFolder + File.LogFileName;
    const QString source = oldBase + QKLogNames::LogExt;
    if (!QFileInfo::exists(source)) {
        SetMessage(Message, "There is no file " + source + " to save the changed configuration with");
        return TQKSaveResult::Failed;
    }
    const QString newName = NewFileName(File);
    const QString newBase = File.LogFolder + newName;
    if (!WriteCopy(source, newBase + QKLogNames::LogExt, NewConfigRecords, Message))
        return TQKSaveResult::Failed;
    // The side files follow once the log itself is committed, so a failed copy leaves none behind.
    CopyBeside(oldBase, newBase, QKLogNames::CommentsExt);
    CopyBeside(oldBase, newBase, QKLogNames::GPSTrackExt);
    File.LogFileName = newName;
    File.FileModified = false;
    return TQKSaveResult::Saved;
}
