// Reading out a full data memory of the largest simulated size (16 MiB,
// memory 145) into one offline log, block by block as the memory dialog
// does. The time the program spends is compared with the time the same
// commands and replies take on the instrument link (38400 baud, 8N1).
#include "files/QKLogWriter.h"
#include "readout/QKMemoryReadout.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimFileReader.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Reads a completely filled simulated memory through the real read-out code and sets the time
// spent against the time the bytes would need on the wire. The host stands between the two: it
// passes each command straight to the simulator core, counts the bytes of both directions and
// writes the finished log to a temporary folder. The simulator has to be configured and its memory
// filled before the read-out is created, because the size handed to the read-out comes from the
// simulator's own reply.
constexpr double LinkBytesPerSecond = 38400.0 / 10.0;

// The length is stored in a single byte, so a payload may not exceed 255 bytes.
QByteArray Record(const QByteArray& Payload)
{
    return QByteArray(1, '\x01') + QByteArray(1, static_cast<char>(Payload.size())) + Payload;
}

// A pressure channel (4 bytes), a temperature channel (2) and memory 145.
QByteArray SimFile()
{
    // This first record carries its length by hand: 0x0C is 12, made of 7 date bytes, two words
    // and one byte. A field added here needs that number changed too.
    QByteArray F = QByteArray("\x01\x0C", 2) + DateTimeToBcd7(45000) + WordToBE(7) + WordToBE(2002) +
                   QByteArray(1, '\x01');
    QByteArray List = WordToBE(106) + WordToBE(110) + WordToBE(145);
    return F + Record(WordToBE(7) + QByteArray(1, '\x01') + List) +
           Record(WordToBE(106) + QByteArray(1, '\x01') + QByteArray("\x06\x08", 2) + SingleToBE(1)) +
           Record(WordToBE(110) + QByteArray(1, '\x01') + QByteArray(1, '\x0A') + SingleToBE(0) +
                  SingleToBE(1));
}

class TBenchHost : public TQKMemoryReadoutHost
{
  public:
    // Whole frames count as link traffic, but Reply keeps only what lies between the first and
    // last byte. Fewer than three bytes left, as with an empty answer, returns 2 instead of 1.
    int SendCommand(const QByteArray& Payload) override
    {
        const QByteArray Frame = BuildFrame(Payload);
        const QByteArray ReplyFrame = Core.HandleCommand(Frame, 45000.5);
        LinkBytes += Frame.size() + ReplyFrame.size();
        Reply = ReplyFrame.mid(1, ReplyFrame.size() - 2);
        return Reply.size() >= 3 ? 1 : 2;
    }
    QByteArray LastReply() const override { return Reply; }
    bool DeviceConnected() const override { return true; }
    int RecordSize() const override { return Core.Config().SimRecordSize; }
    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) override
    {
        TQKLogIdentity Id;
        Id.DataFolder = Data.path();
        Id.DeviceName = "WLM";
        Id.DeviceType = 7;
        Id.IdentNo = 2002;
        return TQKLogWriter::WriteOfflineLog(Id, QByteArray("\x01\x01\x07", 3), MemoryData, RecordSize(),
                                             StartTime)
            .Ok;
    }
    bool WriteOfflineLogWithConfig(const QByteArray&, const QByteArray& MemoryData, TDateTime T) override
    {
        return WriteOfflineLog(MemoryData, T);
    }
    bool OfflineLogExists(const QString&) const override { return false; }
    void ShowMessage(const QString&) override {}
    void Progress(int, int) override {}
    void ProcessMessages() override {}
    bool Cancelled() const override { return false; }

    TQKSimCore Core;
    QTemporaryDir Data;
    qint64 LinkBytes = 0;

  private:
    QByteArray Reply;
};

void BM_ReadFullLargestMemory(benchmark::State& State)
{
    TBenchHost Host;
    TQKSimConfig Config;
    QString Message;
    LoadSimFile(SimFile(), Config, Message);
    Host.Core.ApplyConfig(Config, 45000.5);
    TQKSimDataMemory& M = Host.Core.Memory.Data(145);
    // Every byte in use: the generated files, then data up to the end.
    M.Contents.append(QByteArray(qsizetype(M.Size - M.Contents.size()), '\x5A'));
    // Set together with the contents, so that the simulator's fill level agrees with the bytes
    // just appended.
    M.Used = M.Size;
    const QByteArray Info = Host.Core.HandleCommand(BuildFrame(WordToBE(145) + QByteArray(1, '\0')), 45000.5);
    const quint32 Size = quint32(GetLongBE(Info.mid(1), 4));
    TQKMemoryReadout Readout(Host, *FindMemoryVariant(145), Size, 128, 4);
    Readout.Used = Size;
    for (auto _ : State) {
        // Cleared for each pass, so the counters below describe one read-out and not the sum of
        // three.
        Host.LinkBytes = 0;
        if (Readout.ReadAllData(45000.5) != TQKMemoryReadout::TReadResult::Written)
            State.SkipWithError("read-out failed");
    }
    State.counters["memory_bytes"] = Size;
    State.counters["link_bytes"] = double(Host.LinkBytes);
    // A byte takes ten bits on the wire, which gives 3840 bytes per second; 16 MiB of data alone
    // would need about 4369 seconds, or 73 minutes.
    State.counters["link_seconds"] = double(Host.LinkBytes) / LinkBytesPerSecond;
}
BENCHMARK(BM_ReadFullLargestMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
