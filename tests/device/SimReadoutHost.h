/*
 * Lets memory read-out code run without a device or a dialog. A command is framed, answered by
 * Core and kept as the last reply, while finished blocks become log files in a temporary folder.
 * Core has to be loaded first, because its record size is also used to write the logs. Messages,
 * progress, files and coefficients are collected in public fields for a test to inspect.
 */
#pragma once
// A memory read-out host whose commands the simulated instrument answers
// (TQKSimCore at a fixed time), with offline logs written by the program's
// log writer into a temporary data folder. Single addresses can be made to
// fail, and a cancel can be clicked after a number of blocks.

#include "SimTestFiles.h"
#include "files/QKLogNames.h"
#include "files/QKLogWriter.h"
#include "readout/QKMemoryReadoutHost.h"

#include <QDir>
#include <QTemporaryDir>
#include <set>

// The simulated memory instrument's log identity in DataFolder, and the
// offline logs its read-outs wrote there.
inline TQKLogIdentity SimMemoryIdentity(const QString& DataFolder)
{
    TQKLogIdentity Id;
    Id.DataFolder = DataFolder;
    Id.DeviceName = "WLM";
    Id.DeviceType = 7;
    Id.IdentNo = 2002;
    return Id;
}
// Name and number must match those in SimMemoryIdentity, or the list looks in another folder than
// the one written to.
inline QStringList SimMemoryOfflineLogs(const QString& DataFolder)
{
    return QDir(QKLogNames::OfflineFolder(DataFolder, "WLM", 2002))
        .entryList({"*.qkl"}, QDir::Files, QDir::Name);
}

class TSimReadoutHost : public TQKMemoryReadoutHost
{
  public:
    // Returns 1 for a reply of at least 3 bytes, the size of its head, and 2 for everything else.
    // Reply is cleared first, so a failed command leaves LastReply empty.
    int SendCommand(const QByteArray& Payload) override
    {
        Reply.clear();
        ++Commands;
        // The address is taken from the four bytes behind the 3-byte head. A failing command is
        // counted in Commands but does not reach Core.
        if (!Connected || Failing.count(quint32(GetLongBE(Payload, 4))))
            return 2;
        // Core has already carried out the command when Transform sees the reply, so a changed or
        // shortened reply does not undo its effect.
        Reply = Transform ? Transform(Payload, PayloadOf(Core.HandleCommand(BuildFrame(Payload), Now)))
                          : PayloadOf(Core.HandleCommand(BuildFrame(Payload), Now));
        return Reply.size() >= 3 ? 1 : 2;
    }
    QByteArray LastReply() const override { return Reply; }
    bool DeviceConnected() const override { return Connected; }
    int RecordSize() const override { return Core.Config().SimRecordSize; }

    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) override
    {
        return Written(
            TQKLogWriter::WriteOfflineLog(Identity(), Config, MemoryData, RecordSize(), StartTime));
    }
    bool WriteOfflineLogWithConfig(const QByteArray& Coef, const QByteArray& MemoryData,
                                   TDateTime StartTime) override
    {
        // The coefficients are only noted here; the log is written with the fixed Config.
        Coefficients.push_back(Coef);
        return WriteOfflineLog(MemoryData, StartTime);
    }
    bool OfflineLogExists(const QString& TimeText) const override
    {
        return TQKLogWriter::OfflineLogExists(Identity(), TimeText);
    }

    void ShowMessage(const QString& Text) override { Messages << Text; }
    void Progress(int Position, int Maximum) override
    {
        LastProgress = {Position, Maximum};
        // Position 0 does not count as a block, so a call that only sets up the progress display
        // leaves the cancel count alone.
        if (Position > 0)
            ++Blocks;
    }
    void ProcessMessages() override
    {
        // Cancel is raised here and nowhere else in the host, so a read-out has to call
        // ProcessMessages to notice it. It then stays set, and Blocks is not reset either.
        if (CancelAfter >= 0 && Blocks >= CancelAfter)
            Cancel = true;
    }
    bool Cancelled() const override { return Cancel; }

    TQKLogIdentity Identity() const { return SimMemoryIdentity(Data.path()); }
    QStringList OfflineLogs() const { return SimMemoryOfflineLogs(Data.path()); }

    TQKSimCore Core;
    TDateTime Now = 45000.5;
    // The length is given because the third byte is zero; without it the array would end after two
    // bytes.
    QByteArray Config = QByteArray("\x01\x04\x00\x07\x01\x00", 6);
    // The folder is deleted together with the host, so logs must be read before that.
    QTemporaryDir Data;
    bool Connected = true;
    std::set<quint32> Failing;
    std::function<QByteArray(const QByteArray& Payload, const QByteArray& Reply)> Transform;
    // Number of blocks after which to cancel; 0 cancels at the first ProcessMessages, a negative
    // value does not cancel.
    int CancelAfter = -1;
    bool Cancel = false;
    int Blocks = 0;
    int Commands = 0;
    std::pair<int, int> LastProgress;
    QStringList Messages;
    QStringList Files;
    std::vector<QByteArray> Coefficients;

  private:
    bool Written(const TQKFileResult& R)
    {
        if (R.Ok)
            Files << R.FileName;
        return R.Ok;
    }
    QByteArray Reply;
};
