// Writes the demo simulation files of a new data folder (data/Simulations):
// instruments whose configuration records are the replies that the
// simulator gives to each component's configuration queries, in the order
// the components send them (the information query, then the coefficients
// or settings by index), written with the program's own simulation-file
// writer.
//
// Usage: make_demo_simulations [DATA_FOLDER]   (default: data)

#include "core/QKDeviceTypes.h"
#include "core/QKFunctions.h"
#include "files/QKLogWriter.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimDefaults.h"
#include "sim/QKSimFileReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

constexpr quint8 cmdGetInfo = 0x00;
constexpr quint8 cmdGetCoefficient = 0x04;
constexpr quint8 cmdGetSamplerSetting = 0x17;
constexpr quint16 SamplerSettingsType = 162;
// Position bytes count from the first address byte of the data frame: 4 is
// the status byte, 5 the battery byte, the components' data start at 6.
constexpr quint8 FirstDataPos = 6;

struct TDemoComponent
{
    quint16 Type;
    bool SendsInfo;      // the type records its answer to the information query
    QByteArray InfoData; // what the instrument answers to it (echoed by the simulator); empty: its own
};

struct TDemoInstrument
{
    quint16 DeviceType;
    quint16 IdentNo;
    std::vector<TDemoComponent> Components;
};

QByteArray Byte(int V)
{
    return QByteArray(1, static_cast<char>(V));
}

QByteArray Pressure106(quint8 Pos)
{
    return Byte(Pos) + Byte(Pos + 2) +
           SingleToBE(500.0f); // pressure word, sensor temperature word, full scale
}

QByteArray Temperature110(quint8 Pos)
{
    return Byte(Pos) + SingleToBE(-2.0f) + SingleToBE(35.0f);
}

QByteArray Conductivity111(quint8 Pos)
{
    return Byte(Pos) + SingleToBE(70.0f);
}

// Position of the level word, the level meaning full, the sampler volume.
QByteArray Filling130(quint8 Pos)
{
    return Byte(Pos) + WordToBE(100) + Byte(5);
}

// The member types of a program selector.
QByteArray Members148(std::initializer_list<quint16> Types)
{
    QByteArray D;
    for (quint16 T : Types)
        D += WordToBE(T);
    return D;
}

// The position bytes, then one full scale per measuring range.
QByteArray Ranged(std::initializer_list<int> Positions, std::initializer_list<float> FullScales)
{
    QByteArray D;
    for (int P : Positions)
        D += Byte(P);
    for (float F : FullScales)
        D += SingleToBE(F);
    return D;
}

std::vector<TDemoInstrument> DemoInstruments()
{
    const quint8 P = FirstDataPos;
    return {
        // a profiling CTD: pressure, temperature, conductivity
        {1,
         1001,
         {{106, true, Pressure106(P)},
          {110, true, Temperature110(P + 4)},
          {111, true, Conductivity111(P + 6)}}},
        // a recording CTD with its clock and data memory
        {7,
         2002,
         {{105, false, {}},
          {118, true, {}},
          {106, true, Pressure106(P)},
          {110, true, Temperature110(P + 4)},
          {111, true, Conductivity111(P + 6)}}},
        // the injection sampler: protocol memory, motors, valve, sampler
        // settings and its depth, time and motion programmes
        {15,
         1503,
         {{156, true, {}},
          {157, true, Byte(P) + Byte(P + 2)},
          {158, false, {}},
          {SamplerSettingsType, false, {}},
          {159, false, {}},
          {160, false, {}},
          {161, false, {}}}},
        // a multiple net sampler programmed by real time, pressure and intervals
        {2,
         2201,
         {{106, true, Pressure106(P)},
          {104, true, Byte(P + 4) + Byte(4)},
          {119, false, {}},
          {125, false, {}},
          {149, false, {}},
          {163, false, {}}}},
        // a CTD with oxygen and fluorescence sensors to calibrate
        {1,
         1101,
         {{106, true, Pressure106(P)},
          {110, true, Temperature110(P + 4)},
          {111, true, Conductivity111(P + 6)},
          {113, true, Ranged({P + 8}, {150.0f})},
          {116, true, Ranged({P + 10, P + 12}, {1.0f, 10.0f, 100.0f, 1000.0f})},
          {164, true, Ranged({P + 13, P + 15}, {150.0f})}}},
        // a water sampler: clock, pressure, filling, the depth programme with
        // its selector, spot sample and time programme, and both protocol
        // memories (the simulator fills the first one listed)
        {12,
         1207,
         {{105, false, {}},
          {106, true, Pressure106(P)},
          {130, true, Filling130(P + 4)},
          {129, false, {}},
          {148, true, Members148({129, 152, 153})},
          {152, false, {}},
          {153, false, {}},
          {140, true, {}},
          {155, true, {}}}},
        // a current meter with its clock and velocity files
        {11, 1104, {{105, false, {}}, {138, true, Ranged({P}, {5.0f})}, {139, true, {}}}},
        // a CTD with a bottle release and two data memories whose recording is
        // switched from the program (the first holds recordings, the second
        // only counts); its battery reports a level
        {3,
         3003,
         {{106, true, Pressure106(P)},
          {110, true, Temperature110(P + 4)},
          {111, true, Conductivity111(P + 6)},
          {104, true, Byte(P + 8) + Byte(12)},
          {132, true, {}},
          {133, true, {}}}},
        // a recording CTD with a large data memory that keeps the calibration
        // in its block headers, and a switchable one (still empty)
        {7,
         2045,
         {{105, false, {}},
          {106, true, Pressure106(P)},
          {110, true, Temperature110(P + 4)},
          {111, true, Conductivity111(P + 6)},
          {145, true, {}},
          {146, true, {}}}},
    };
}

void AppendRecord(QByteArray& Out, const QByteArray& Reply)
{
    Out += Byte(1) + Byte(Reply.size()) + Reply;
}

// The file the simulator learns the positions from: header, component list
// and the information replies given above.
QByteArray SeedFile(const TDemoInstrument& I)
{
    QByteArray F =
        Byte(1) + Byte(12) + DateTimeToBcd7(0) + WordToBE(I.DeviceType) + WordToBE(I.IdentNo) + Byte(1);
    QByteArray List;
    for (const TDemoComponent& C : I.Components)
        List += WordToBE(C.Type);
    AppendRecord(F, WordToBE(I.DeviceType) + Byte(1) + List);
    for (const TDemoComponent& C : I.Components)
        if (!C.InfoData.isEmpty())
            AppendRecord(F, WordToBE(C.Type) + Byte(1) + C.InfoData);
    return F;
}

QByteArray Ask(TQKSimCore& Core, quint16 Address, quint8 Code, const QByteArray& Args, bool& Ok)
{
    const QByteArray Frame = Core.HandleCommand(BuildFrame(WordToBE(Address) + Byte(Code) + Args), 0);
    Ok = Ok && Frame.size() >= 2;
    return Frame.mid(1, Frame.size() - 2);
}

// The configuration records as the components record them at the first connection.
bool ConfigRecords(const TDemoInstrument& I, QByteArray& Records, QString& Message)
{
    TQKSimConfig Config;
    if (!LoadSimFile(SeedFile(I), Config, Message))
        return false;
    TQKSimCore Core;
    Core.ApplyConfig(Config, 0);
    const auto Coefficients = SimDefaultCoefficients();
    bool Ok = true;
    AppendRecord(Records, Ask(Core, I.DeviceType, cmdGetInfo, {}, Ok));
    for (const TDemoComponent& C : I.Components) {
        if (C.SendsInfo)
            AppendRecord(Records, Ask(Core, C.Type, cmdGetInfo, {}, Ok));
        const auto Coef = Coefficients.find(C.Type);
        const int CoefCount = Coef == Coefficients.end() ? 0 : int(Coef->second.size());
        for (int Index = 0; Index < CoefCount; ++Index)
            AppendRecord(Records, Ask(Core, C.Type, cmdGetCoefficient, Byte(Index), Ok));
        if (C.Type == SamplerSettingsType)
            for (int Index = 0; Index < SimSamplerSettings; ++Index)
                AppendRecord(Records, Ask(Core, C.Type, cmdGetSamplerSetting, Byte(Index), Ok));
    }
    if (!Ok)
        Message = QStringLiteral("the simulator left a configuration query unanswered");
    return Ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    const QString DataFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("data");
    // A fixed start time, so the files are the same on every run.
    const TDateTime Start = EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0);
    int Failures = 0;
    for (const TDemoInstrument& I : DemoInstruments()) {
        QByteArray Records;
        QString Message;
        TQKFileResult R;
        if (ConfigRecords(I, Records, Message))
            R = TQKLogWriter::WriteSimFile(DataFolder, DeviceTypeRow(I.DeviceType).ShortName, I.DeviceType,
                                           I.IdentNo, Start, Records);
        else
            R.Message = Message;
        std::printf("%s %s\n", R.Ok ? "wrote" : "FAILED", qPrintable(R.Ok ? R.FileName : R.Message));
        Failures += !R.Ok;
    }
    return Failures == 0 ? 0 : 1;
}
