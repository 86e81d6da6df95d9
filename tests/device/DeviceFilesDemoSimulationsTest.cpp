// The demo simulations shipped in data/Simulations: each configuration
// record must be what the simulator answers to the query that the component
// sends at that place (the information query, then coefficients or settings
// by index), so that a connection to the simulated instrument records the
// same file again.

#include "LogTestLayout.h"
#include "core/QKFunctions.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimDefaults.h"
#include "sim/QKSimFileReader.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

namespace {

QString DemoFolder()
{
    return QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations";
}

// Types that record no information reply when they are built (129 asks,
// but keeps its answer out of the configuration).
bool SendsInfoQuery(quint16 T)
{
    static const std::set<quint16> None = {100, 101, 102, 103, 105, 119, 120, 121, 122, 123,
                                           124, 125, 126, 127, 129, 149, 150, 152, 153, 158,
                                           159, 160, 161, 162, 163, 165, 166, 167, 169, 184};
    return !None.count(T);
}

QByteArray Query(quint16 Address, quint8 Code, int Index = -1)
{
    QByteArray Q = WordToBE(Address) + QByteArray(1, char(Code));
    if (Index >= 0)
        Q.append(char(Index));
    return Q;
}

// The configuration queries of the instrument and its components, in the order they are sent.
std::vector<QByteArray> ConfigQueries(quint16 DeviceType, const QVector<quint16>& Types)
{
    const auto Coefficients = SimDefaultCoefficients();
    std::vector<QByteArray> Q{Query(DeviceType, 0)};
    for (quint16 T : Types) {
        if (SendsInfoQuery(T))
            Q.push_back(Query(T, 0x00));
        const auto C = Coefficients.find(T);
        for (int I = 0; C != Coefficients.end() && I < int(C->second.size()); ++I)
            Q.push_back(Query(T, 0x04, I));
        for (int I = 0; T == 162 && I < SimSamplerSettings; ++I)
            Q.push_back(Query(T, 0x17, I));
    }
    return Q;
}

struct TDemo
{
    const char* File;
    quint16 DeviceType;
    QVector<quint16> Types;
    int RecordSize;
};

} // namespace

TEST(DeviceFilesDemoSimulations, EveryRecordIsTheSimulatorsAnswerInQueryOrder)
{
    const TDemo Demos[] = {
        {"SIM_TRV 1001.qks", 1, {106, 110, 111}, 8},
        {"SIM_WLM 2002.qks", 7, {105, 118, 106, 110, 111}, 8},
        {"SIM_TOVR 1503.qks", 15, {156, 157, 158, 162, 159, 160, 161}, 4},
        {"SIM_TRV XL 2201.qks", 2, {106, 104, 119, 125, 149, 163}, 5},
        {"SIM_TRV 1101.qks", 1, {106, 110, 111, 113, 116, 164}, 17},
        {"SIM_ZOV 1207.qks", 12, {105, 106, 130, 129, 148, 152, 153, 140, 155}, 6},
        {"SIM_PALQ 1104.qks", 11, {105, 138, 139}, 4},
        {"SIM_KLD 3003.qks", 3, {106, 110, 111, 104, 132, 133}, 9},
        {"SIM_WLM 2045.qks", 7, {105, 106, 110, 111, 145, 146}, 8},
        {"SIM_TRV 1301.qks", 1, {106, 110, 111, 151, 128}, 13},
    };
    // Every shipped demo is one of these.
    QStringList Listed;
    for (const TDemo& D : Demos)
        Listed << D.File;
    Listed.sort();
    EXPECT_EQ(QDir(DemoFolder()).entryList({"*.qks"}, QDir::Files, QDir::Name), Listed);
    for (const TDemo& D : Demos) {
        SCOPED_TRACE(D.File);
        const QString Path = DemoFolder() + "/" + D.File;
        const QByteArray File = LogLayout::ReadAll(Path);
        ASSERT_GE(File.size(), 14);
        EXPECT_EQ(File.left(2), LogLayout::Bytes({1, 12}));
        EXPECT_TRUE(LogLayout::IsValidBcd(File.mid(2, 7)));
        EXPECT_EQ(GetWordBE(File, 10), D.DeviceType);
        EXPECT_EQ(File.at(13), 1) << "simulation flag";

        TQKSimConfig Config;
        QString Message;
        ASSERT_TRUE(LoadSimFileFromPath(Path, Config, Message)) << Message.toStdString();
        EXPECT_EQ(Config.SimCompTypes, D.Types);
        EXPECT_EQ(Config.SimRecordSize, D.RecordSize);
        TQKSimCore Core;
        Core.ApplyConfig(Config, 46000.0);

        const auto Records = LogLayout::Records(File, 14);
        const auto Queries = ConfigQueries(D.DeviceType, D.Types);
        ASSERT_EQ(Records.size(), Queries.size());
        int Consumed = 14;
        for (size_t I = 0; I < Records.size(); ++I) {
            SCOPED_TRACE(BytesToDump(Queries[I]).toStdString());
            EXPECT_EQ(Records[I].Kind, 1);
            const QByteArray Reply = Core.HandleCommand(BuildFrame(Queries[I]), 46000.0);
            ASSERT_GE(Reply.size(), 2);
            EXPECT_EQ(Records[I].Data, Reply.mid(1, Reply.size() - 2));
            Consumed += 2 + int(Records[I].Data.size());
        }
        EXPECT_EQ(Consumed, File.size()) << "nothing after the configuration";
    }
}
