// Writes the demo simulation files of a new data folder (data/Simulations):
// instruments whose configuration records are the replies that the
// simulator gives to each component's configuration queries, in the order
// the components send them (the information query, then the coefficients
// or settings by index), written with the program's own simulation-file
// writer.
//
// Usage: make_demo_simulations [DATA_FOLDER]   (default: data)

#include "sim/QKSimInstrumentFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

using namespace QKSimInfo;

constexpr quint16 SamplerSettingsType = 162;

std::vector<TQKSimInstrument> DemoInstruments()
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
        // a CTD lowered to the sea floor: its inclinometer (pitch, with the
        // computed roll) and its bottom alarm
        {1,
         1301,
         {{106, true, Pressure106(P)},
          {110, true, Temperature110(P + 4)},
          {111, true, Conductivity111(P + 6)},
          {151, true, Byte(P + 8) + Byte(P + 10)},
          {128, true, Byte(P + 12)}}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    const QString DataFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("data");
    // A fixed start time, so the files are the same on every run.
    const TDateTime Start = EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0);
    int Failures = 0;
    for (const TQKSimInstrument& I : DemoInstruments()) {
        const TQKFileResult R = WriteSimInstrumentFile(DataFolder, I, Start);
        std::printf("%s %s\n", R.Ok ? "wrote" : "FAILED", qPrintable(R.Ok ? R.FileName : R.Message));
        Failures += !R.Ok;
    }
    return Failures == 0 ? 0 : 1;
}
