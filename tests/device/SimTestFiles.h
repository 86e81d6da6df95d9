#pragma once
// Builds simulation files byte by byte from their layout: an offline-form
// header (kind 1, length 12, BCD start, device type, ident, simulation flag),
// the device's configuration record with the component list, then one
// record per stored component reply.

#include "core/QKFunctions.h"
#include "sim/QKSimChannels.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimFileReader.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

class TSimFileBuilder
{
  public:
    explicit TSimFileBuilder(quint16 DeviceType = 1, quint16 Ident = 42)
        : DeviceType(DeviceType), Ident(Ident)
    {
    }

    // A component in the list, with no stored reply.
    TSimFileBuilder& Listed(quint16 Type)
    {
        Types.push_back(Type);
        return *this;
    }
    // A component in the list with its stored information reply data (from position 4).
    TSimFileBuilder& Comp(quint16 Type, const QByteArray& InfoData)
    {
        Types.push_back(Type);
        return Reply(Type, 1, InfoData);
    }
    // Any stored reply: [0][T][Code] + Data.
    TSimFileBuilder& Reply(quint16 Type, quint8 Code, const QByteArray& Data)
    {
        Records.push_back(WordToBE(Type) + QByteArray(1, static_cast<char>(Code)) + Data);
        return *this;
    }
    // Bytes after the configuration records (data records of a log).
    TSimFileBuilder& Tail(const QByteArray& Bytes)
    {
        Trailer += Bytes;
        return *this;
    }

    QByteArray Bytes() const
    {
        QByteArray F;
        F.append('\x01');
        F.append('\x0C');
        F.append(DateTimeToBcd7(44000.5));
        F.append(WordToBE(DeviceType));
        F.append(WordToBE(Ident));
        F.append('\x01');
        QByteArray List;
        for (quint16 T : Types)
            List += WordToBE(T);
        AppendRecord(F, WordToBE(DeviceType) + QByteArray(1, '\x01') + List);
        for (const QByteArray& R : Records)
            AppendRecord(F, R);
        return F + Trailer;
    }

    static void AppendRecord(QByteArray& F, const QByteArray& Payload)
    {
        F.append('\x01');
        F.append(static_cast<char>(Payload.size()));
        F.append(Payload);
    }

  private:
    quint16 DeviceType;
    quint16 Ident;
    std::vector<quint16> Types;
    std::vector<QByteArray> Records;
    QByteArray Trailer;
};

inline QByteArray Bytes(std::initializer_list<int> L)
{
    QByteArray B;
    for (int V : L)
        B.append(static_cast<char>(V));
    return B;
}

inline QByteArray Single(float V)
{
    return SingleToBE(V);
}

// A velocity memory record: six BCD bytes of its time, then mm/s.
inline QByteArray VelocityRecordBytes(std::initializer_list<int> Bcd, int MmPerS)
{
    return Bytes(Bcd) + WordToBE(quint16(MmPerS));
}

// A core loaded with the file; fails the test when the file is refused.
inline void LoadCore(TQKSimCore& Core, const TSimFileBuilder& File, TDateTime Now = 45000.0)
{
    TQKSimConfig Config;
    QString Message;
    if (!LoadSimFile(File.Bytes(), Config, Message))
        ADD_FAILURE() << "simulation file refused: " << Message.toStdString();
    Core.ApplyConfig(Config, Now);
    Core.StartRun(Now);
}

// A command frame: address, code, arguments.
inline QByteArray Command(quint16 Address, quint8 Code, const QByteArray& Args = {})
{
    return BuildFrame(WordToBE(Address) + QByteArray(1, static_cast<char>(Code)) + Args);
}

// The payload of a reply frame (length byte and checksum dropped).
inline QByteArray PayloadOf(const QByteArray& Frame)
{
    return Frame.size() < 2 ? QByteArray() : Frame.mid(1, Frame.size() - 2);
}

// The reply payload of a command, empty when there is none.
inline QByteArray Ask(TQKSimCore& Core, quint16 Address, quint8 Code, const QByteArray& Args = {},
                      TDateTime Now = 45000.0)
{
    return PayloadOf(Core.HandleCommand(Command(Address, Code, Args), Now));
}

inline QByteArray Head(quint16 Type, quint8 Code)
{
    return SimReplyHead(Type, Code);
}
