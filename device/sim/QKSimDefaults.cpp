#include "sim/QKSimDefaults.h"

#include "comp/QKCompTypeFacts.h"

namespace {

// a pressure calibration: offset, gain, square term and temperature terms
// The zero offset cancels at the simulated sensor temperature word 40000, the
// temperature factor is 1 and the simulated words 0..44000 span 0..500 dbar,
// so the simulated instrument dives and rises.
const std::vector<float> Pressure106 = {-5153.26f, 0.128832f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0113636f, 0.0f};

std::vector<float> Oxygen(int Count)
{
    std::vector<float> C = {0.0f, 1.0f, 0.0f, 0.0f, 0.05f, 0.004f, 0.0f, 0.0f, 1.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, 1.0f,  0.0f,   0.0f, 0.0f};
    C.resize(static_cast<size_t>(Count));
    return C;
}

} // namespace

TQKSimScheduleKind SimScheduleKind(quint16 Type)
{
    switch (Type) {
    case 119:
    case 120:
    case 121:
    case 122:
        return TQKSimScheduleKind::DateTime;
    case 125:
    case 126:
    case 127:
    case 163:
    case 165:
    case 166:
    case 169:
        return TQKSimScheduleKind::Pressure;
    case 149:
    case 150:
    case 167:
    case 184:
        return TQKSimScheduleKind::WordByte;
    default:
        return TQKSimScheduleKind::None;
    }
}

std::map<quint16, std::vector<float>> SimDefaultCoefficients()
{
    std::map<quint16, std::vector<float>> C;
    C[106] = Pressure106;
    C[131] = Pressure106;
    C[131].push_back(0.0f);
    C[135] = Pressure106;
    C[107] = {0.0f};
    C[108] = {0.0f};
    C[110] = {3.0f, 1e-7f, 3e-8f};
    C[111] = {2.0f, 1e-7f, 1e-7f};
    C[168] = {3.0f, 1e-7f, 0.0f};
    C[171] = {2.0f, 1e-7f, 1e-7f, 1e-15f};
    for (quint16 T : {112, 137, 147})
        C[T] = {0.0f, 0.001f};
    C[113] = {0.0f, 1.0f, 0.0f, 0.07f, 0.0f, 0.0f, 1.013f, 0.0f, 1e-5f};
    // a conductivity and a pH calibration
    C[114] = {-0.05f, 0.0011f, 1.2e-9f, 0.0f};
    C[141] = {-7.1f, 0.000342f, 0.0f, 0.0f};
    for (quint16 T : {115, 142, 143})
        C[T] = {0.0f, 0.00014285f, 0.0f, 0.0014285f};
    for (quint16 T : {116, 117})
        C[T] = {0.0f, 1.4285e-6f, 0.0f, 1.4285e-5f, 0.0f, 0.00014285f, 0.0f, 0.0014285f};
    C[130] = {1.0f};
    C[134] = {0.4f};
    C[136] = {0.2f};
    C[138] = {0.0f, 0.273376f, 0.0f};
    C[144] = Oxygen(17);
    C[154] = Oxygen(16);
    C[151] = {32768.0f, 32768.0f, 32768.0f, 32768.0f};
    C[164] = {2000.0f, 0.0f, 0.0f, 1.0f, 12.345f, 0.0f, 0.0f, 0.01f, 10.0f, 0.0f, 1020.0f};
    // As many as the channel takes from a memory header: the type table says.
    for (auto& [Type, Values] : C)
        if (const int Count = CoefficientTotalOf(Type); Count > 0)
            Values.resize(size_t(Count));
    return C;
}

std::array<float, SimSamplerSettings> SimDefaultSamplerSettings()
{
    return {5, 50, 25, 1000, 100, 5, 2, 6, 0, 2, 15, 1, 1};
}

TQKSimSchedule SimDefaultSchedule(quint16 Type)
{
    TQKSimSchedule S{};
    for (int I = 0; I < SimScheduleEntries; ++I) {
        TQKSimScheduleEntry& E = S[static_cast<size_t>(I)];
        // from 18 November 2010 04:48, every 12 hours
        E.Time = 40500.2 + 0.5 * I;
        E.Pressure = (Type == 166 && I >= 2) ? 0.0f : static_cast<float>(2500 - 100 * I);
        E.Word = static_cast<quint16>(26 - I);
        E.Byte = static_cast<quint8>(15 + I);
    }
    return S;
}
