// A long log opened with File > Open File holds, in every channel (measured,
// computed from measured ones, computed from computed ones, with and without
// the moving average), the values that calibrating sample by sample gives:
// a log of each demo instrument whose channels stream into a log, and of a
// net sampler with flow meters.

#include "FlowMetersSimulation.h"
#include "MainWindowSessionSupport.h"
#include "SimulationMenuSupport.h"
#include "core/QKFunctions.h"
#include "core/QKIniFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>

namespace {

constexpr char ConfigKind = 1;

// A coefficient of a component in its configuration record (the component's
// address, the reply code, the index, the Single), or nothing.
struct TCoefficient
{
    quint16 Type = 0;
    char Index = 0;
    float Value = 0;
};

// The record of the coefficient set to its value in the configuration; false
// when there is none.
bool SetCoefficient(QByteArray& Config, const TCoefficient& C)
{
    const QByteArray Address = WordToBE(C.Type);
    for (int Pos = 0; Pos + 2 <= Config.size(); Pos += 2 + quint8(Config[Pos + 1]))
        if (Config[Pos] == ConfigKind && Config[Pos + 1] == 8 && Config.mid(Pos + 2, 2) == Address &&
            Config[Pos + 5] == C.Index) {
            Config.replace(Pos + 6, 4, SingleToBE(C.Value));
            return true;
        }
    return false;
}

// A short log's configuration (with a coefficient changed), then Samples data
// records with random words after the status and battery bytes, a gap record
// now and then, and a data record cut off by the end of the file.
QByteArray LongLog(const QString& Short, int Samples, const TCoefficient& Changed)
{
    auto [Head, Record] = SplitShortLog(Short);
    if (Record.isEmpty() || (Changed.Type && !SetCoefficient(Head, Changed)))
        return {};
    QByteArray Log = Head;
    AppendRandomSamples(Log, Record, Samples, 7);
    return Log + Record.left(Record.size() - 1);
}

struct TChannelCopy
{
    quint16 Type;
    int Ranges;
    std::vector<TMessData> Points;
};

std::vector<TChannelCopy> Copy(const std::vector<TQKDevCompMonitoring*>& Channels)
{
    std::vector<TChannelCopy> R;
    for (const TQKDevCompMonitoring* C : Channels) {
        R.push_back({C->CompType, C->RangeCount, {}});
        for (int I = 0; I < C->Values.Count(); ++I)
            R.back().Points.push_back(C->Values[I]);
    }
    return R;
}

// A gap in a channel wherever the time stamps have one, and nowhere else.
void ExpectGapsOfTheTimeStamps(const TQKMessDataList& Values, const TQKMessDataList& Stamps)
{
    ASSERT_EQ(Values.Count(), Stamps.Count());
    int Differing = 0;
    for (int S = 1; S < Values.Count(); ++S)
        Differing += Values[S].Gap != Stamps[S].Gap;
    EXPECT_EQ(Differing, 0);
}

// The chart's extremes of stretches without a gap, as the chart brings them up
// to the records, are those of the records.
void ExpectExtremesOfTheRecords(TQKMessDataList& Values, const TQKMessDataList& Stamps)
{
    Values.UpdateExtremes();
    // Read without marking the records as changed.
    const TQKMessDataList& Records = Values;
    std::mt19937 Random(3);
    int Asked = 0;
    for (int I = 0; I < 200 && Asked < 40; ++I) {
        const int Begin = 1 + int(Random() % unsigned(Values.Count() - 1));
        const int End = std::min(Values.Count(), Begin + 64 + int(Random() % 3000));
        double Min = std::numeric_limits<double>::infinity(), Max = -Min;
        bool Gap = false;
        for (int S = Begin; S < End; ++S) {
            Gap = Gap || Stamps[S].Gap;
            Min = std::min(Min, Records[S].Value);
            Max = std::max(Max, Records[S].Value);
        }
        if (Gap)
            continue;
        ++Asked;
        double EMin = 0, EMax = 0;
        ASSERT_TRUE(Records.RangeExtremes(Begin, End, EMin, EMax)) << Begin << ".." << End;
        EXPECT_EQ(EMin, Min) << Begin << ".." << End;
        EXPECT_EQ(EMax, Max) << Begin << ".." << End;
    }
    EXPECT_EQ(Asked, 40);
}

// A demo and the channels that get the moving average: a measured one that
// others read and, where the demo has one, a computed one that others read.
struct TDemoCase
{
    const char* Simulation;
    std::vector<quint16> Filtered;
    size_t Channels;
    TCoefficient Changed = {};
};

void PrintTo(const TDemoCase& C, std::ostream* Os)
{
    *Os << C.Simulation;
}

} // namespace

class MainWindowReplayValues : public TMainSessionFixture, public ::testing::WithParamInterface<TDemoCase>
{
};

TEST_P(MainWindowReplayValues, EveryChannelHoldsTheValuesOfCalibratingSampleBySample)
{
    const TDemoCase& Demo = GetParam();
    const QString File = QStringLiteral("/Simulations/SIM_%1.qks").arg(QLatin1String(Demo.Simulation));
    if (!QFile::exists(Data + File)) {
        if (Demo.Simulation == std::string_view(FlowMetersSimulation))
            ASSERT_TRUE(WriteFlowMetersSimulation(Data));
        else
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + File, Data + File));
        Main.reset();
        CreateMain();
    }
    // More samples than a level's channels need before they are calibrated side by side.
    const int Samples = 30000;
    QAction* Simulation = SimulationAction(*Main, QLatin1String(Demo.Simulation));
    ASSERT_NE(Simulation, nullptr);
    Simulation->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= 3; }, 15000));
    const QByteArray Log = LongLog(StopAndClose(), Samples, Demo.Changed);
    ASSERT_FALSE(Log.isEmpty());
    ASSERT_TRUE(QDir().mkpath(Data + "/Logfiles"));
    const QString Path = Data + "/Logfiles/long.qkl";
    {
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        ASSERT_EQ(F.write(Log), Log.size());
    }
    Main->ChooseOpenFile = [&](const QString&) { return Path; };

    // The moving average: the operator's stored choice.
    Main->acOpenFile->trigger();
    QStringList Filtered;
    for (const TQKDevCompMonitoring* C : Device().Channels)
        if (std::count(Demo.Filtered.begin(), Demo.Filtered.end(), C->CompType))
            Filtered << C->SectionName();
    ASSERT_EQ(Filtered.size(), Demo.Filtered.size());
    Main->acCloseFile->trigger();
    for (const QString& Section : Filtered) {
        Device().IniFile->WriteInteger(Section, "FilterNo", 1);
        Device().IniFile->WriteInteger(Section, "Filter1Range", 5);
    }
    Messages.clear();

    Main->acOpenFile->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("ends inside a record")) << Messages[0].toStdString();
    const std::vector<TQKDevCompMonitoring*>& Channels = Device().Channels;
    ASSERT_EQ(Channels.size(), Demo.Channels);
    int WithFilter = 0;
    for (const TQKDevCompMonitoring* C : Channels)
        WithFilter += C->FilterNo == 1;
    EXPECT_EQ(WithFilter, int(Demo.Filtered.size()));
    const int Gaps = (Samples + 2999) / 4000;
    EXPECT_GT(Device().SampleCount, Samples + Gaps);
    const std::vector<TChannelCopy> Opened = Copy(Channels);
    for (TQKDevCompMonitoring* C : Channels) {
        SCOPED_TRACE(C->CompType);
        ExpectGapsOfTheTimeStamps(C->Values, Device().TimeStamps);
        ExpectExtremesOfTheRecords(C->Values, Device().TimeStamps);
    }

    // What calibrating every sample of every channel in the list's order gives.
    Device().RecalculateAllSamples();
    const std::vector<TChannelCopy> Redone = Copy(Channels);

    ASSERT_EQ(Opened.size(), Redone.size());
    for (size_t I = 0; I < Opened.size(); ++I) {
        SCOPED_TRACE(Opened[I].Type);
        const std::vector<TMessData>& A = Opened[I].Points;
        const std::vector<TMessData>& B = Redone[I].Points;
        ASSERT_EQ(A.size(), size_t(Device().SampleCount) + 1);
        ASSERT_EQ(A.size(), B.size());
        int Differing = 0, FirstDiffering = -1, Nonzero = 0;
        for (size_t S = 1; S < A.size(); ++S) {
            const bool Same = std::memcmp(&A[S].Value, &B[S].Value, sizeof(double)) == 0 &&
                              A[S].Raw1 == B[S].Raw1 && A[S].Raw2 == B[S].Raw2 && A[S].Gap == B[S].Gap &&
                              A[S].Tag == B[S].Tag;
            if (!Same && Differing++ == 0)
                FirstDiffering = int(S);
            Nonzero += A[S].Value != 0.0;
        }
        EXPECT_EQ(Differing, 0) << "first at sample " << FirstDiffering;
        // Random words give values, not only zeros; a random measuring range
        // byte names one of the channel's ranges only now and then.
        EXPECT_GT(Nonzero, Opened[I].Ranges > 1 ? Samples / 200 : Samples / 4);
    }
    Main->acCloseFile->trigger();
}

INSTANTIATE_TEST_SUITE_P(Demos, MainWindowReplayValues,
                         ::testing::Values(TDemoCase{"TRV 1001", {110, 32768}, 7},
                                           // oxygen and fluorometers, their computed channels read by
                                           // others; the oxygen sensor's temperature follows its word
                                           TDemoCase{"TRV 1101", {110, 164, 32775}, 14, {164, 5, 1e-4f}},
                                           // the bottle counter
                                           TDemoCase{"KLD 3003", {104, 32768}, 8},
                                           // the net counter beside the pressure
                                           TDemoCase{"TRV XL 2201", {106, 104}, 2},
                                           // the recording CTDs with their clock and memories
                                           TDemoCase{"WLM 2002", {110, 32768}, 7},
                                           TDemoCase{"WLM 2045", {110, 32768}, 7},
                                           // volume and flow channels, the flows computed from them
                                           TDemoCase{FlowMetersSimulation, {134, 32771}, 11}),
                         [](const ::testing::TestParamInfo<TDemoCase>& I) {
                             std::string Name = I.param.Simulation;
                             std::replace(Name.begin(), Name.end(), ' ', '_');
                             return Name;
                         });
