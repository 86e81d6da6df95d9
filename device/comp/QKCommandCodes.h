#pragma once
// The one code space of the instrument protocol: deck-unit codes, the codes
// every component understands, the per-kind codes from 0x80, the layout of
// each kind's information reply, the width of each type's data items in the
// cyclic data frame, and the status-byte bits the component types read.
// Shared by the transaction layer, the component types, the dialogs and the
// simulator.

#include <QtGlobal>

// --- deck unit (address 0) ---
constexpr quint8 cmdIdentify = 0x00;    // reply 1 (type, ident) or 3 (status)
constexpr quint8 cmdStartData = 14;     // reply 15
constexpr quint8 cmdEndSession = 16;    // reply 17
constexpr quint8 cmdRepeatData = 18;    // reply 21: the lost data frame again
constexpr quint8 cmdDataFrame = 19;     // the cyclic data frame, unasked

// --- codes many component types understand ---
constexpr quint8 cmdGetInfo = 0x00;
constexpr quint8 cmdGetState = 0x02;
constexpr quint8 cmdGetCoefficient = 0x04;
constexpr quint8 cmdSetCoefficient = 0x06;
constexpr quint8 cmdSetRange = 0x07;
constexpr quint8 cmdGetParameter = 0x09;
constexpr quint8 cmdSetParameter = 0x0B;
constexpr quint8 cmdGetRange = 0x14;
constexpr quint8 cmdSetState = 0x16;
constexpr quint8 cmdGetSamplerSetting = 0x17;
constexpr quint8 cmdSetSamplerSetting = 0x19;

// Reply codes read by the component types.
constexpr quint8 rcInfo = 0x01;        // information reply
constexpr quint8 rcState = 0x03;       // state reply
constexpr quint8 rcCoefficient = 0x05; // coefficient (Single at position 5)

// --- per-kind codes from 0x80 (the same value means something else per kind) ---
// 104 net/bottle counter
constexpr quint8 cmdAction = 0x80;
constexpr quint8 cmdHalfStep = 0x82;
constexpr quint8 cmdResetCounter = 0x84;
// 105 clock
constexpr quint8 cmdGetClock = 0x80;
constexpr quint8 cmdSetClock = 0x82; // + 7 BCD bytes
// 106, 131, 135 pressure
constexpr quint8 cmdZeroPressure = 0x80;
// 108, 134, 136 volume
constexpr quint8 cmdResetVolume = 0x80;
// 138 velocity
constexpr quint8 cmdGetAveraging = 0x80;
constexpr quint8 cmdSetAveraging = 0x82; // + seconds byte
// 151 pitch and roll
constexpr quint8 cmdZeroPitch = 0x80;
constexpr quint8 cmdZeroRoll = 0x81;
// 118, 132, 133, 145, 146 data memories
constexpr quint8 cmdGetMemoryUsed = 0x80;
constexpr quint8 cmdClearMemory = 0x82;
constexpr quint8 cmdReadMemoryBlock = 0x83; // + LongToBE(byte address)
constexpr quint8 cmdRecordingOn = 0x85;     // 132, 133, 146 only
constexpr quint8 cmdRecordingOff = 0x87;    // 132, 133, 146 only
// 139 file memory
constexpr quint8 cmdDeleteAllFiles = 0x80;
constexpr quint8 cmdDeleteFile = 0x82;    // + WordToBE(file number)
constexpr quint8 cmdReadFileBlock = 0x84; // + LongToBE(byte address)
// 140, 155, 156 protocol memories
constexpr quint8 cmdClearProtocol = 0x80;
constexpr quint8 cmdReadProtocolBlock = 0x84; // + LongToBE(byte offset)
// 129, 159, 160, 161, 166 programs
constexpr quint8 cmdProgramStart = 0x80;
constexpr quint8 cmdProgramStop = 0x82;
// 130 filling
constexpr quint8 cmdFillSampler = 0x80;
constexpr quint8 cmdEmptySampler = 0x82;
constexpr quint8 cmdStopFilling = 0x84;
// 157 motors
constexpr quint8 cmdPumpHalfStep = 0x80;
constexpr quint8 cmdTripHalfStep = 0x82;
constexpr quint8 cmdTripStepUp = 0x84;
constexpr quint8 cmdTripStepDown = 0x86;
constexpr quint8 cmdTripCounterReset = 0x88;
constexpr quint8 cmdPumpCounterReset = 0x8A;
// 158 valve
constexpr quint8 cmdOpenBallValve = 0x80;
constexpr quint8 cmdCloseBallValve = 0x82;
constexpr quint8 cmdStartFlushing = 0x84;
constexpr quint8 cmdStopValveAction = 0x86;

// --- status byte of the data frame (all device types but 15) ---
constexpr quint8 msDeviceOn = 0x01;
constexpr quint8 msConfigChanged = 0x02;
constexpr quint8 msRangeChanged = 0x04;
constexpr quint8 msProgramRunning = 0x08;
constexpr quint8 msRecording = 0x10;
constexpr quint8 msMemoryChanged = 0x20;
constexpr quint8 msGermanTexts = 0x40;
constexpr quint8 msDepthUnitMetres = 0x80;

// --- information replies (reply code 1), positions 1-based in the reply ---
enum class TInfoLayout : quint8 {
    None,              // no information query
    OneRawFullScale,   // 4: position; 5-8: FullScale
    OneRawRange,       // 4: position; 5-8: RangeMin; 9-12: FullScale
    OneRawByte,        // 4: position
    TwoRawFullScale,   // 4, 5: positions; 6-9: FullScale
    TwoRawRanges,      // 4: word position; 5: range byte position; 6.. ends of ranges
    TwoRawNoRange,     // 4, 5: positions
    Counter,           // 4: position; 5: number of positions
    Filling,           // 4: position; 5-6: FullLevel; 7: SamplerVolume
    DataMemory,        // 4-7: MemorySize; 8-9: BlockSize
    FileMemory,        // 4-5: FileCount; 6-7: FileSize; 8-9: BlockSize
    ProtocolMemory,    // 4-5, 6-7, 8-9: three words
    DepthProgramming,  // 4-5: FillTime
    ProgramSelector,   // member types, 16-bit each, from 4
};

struct TCompTypeLayout
{
    quint16 Type;
    TInfoLayout Info;
    quint8 DataBytes;  // what the type adds to the device's RecordSize
    quint8 Ranges;     // measuring ranges of a multi-range type, else 0
};

// The information-reply kind, data width and ranges of the types 100-141;
// types 142 and above are given by their own component classes.
inline constexpr TCompTypeLayout CompTypeLayouts[] = {
    {104, TInfoLayout::Counter, 1, 0},
    {106, TInfoLayout::TwoRawFullScale, 4, 0},
    {107, TInfoLayout::TwoRawNoRange, 3, 0},
    {108, TInfoLayout::TwoRawNoRange, 3, 0},
    {109, TInfoLayout::OneRawByte, 1, 0},
    {110, TInfoLayout::OneRawRange, 2, 0},
    {111, TInfoLayout::OneRawFullScale, 2, 0},
    {112, TInfoLayout::OneRawFullScale, 2, 0},
    {113, TInfoLayout::OneRawFullScale, 2, 0},
    {114, TInfoLayout::OneRawFullScale, 2, 0},
    {115, TInfoLayout::TwoRawRanges, 3, 2},
    {116, TInfoLayout::TwoRawRanges, 3, 4},
    {117, TInfoLayout::TwoRawRanges, 3, 4},
    {118, TInfoLayout::DataMemory, 0, 0},
    {128, TInfoLayout::OneRawByte, 1, 0},
    {129, TInfoLayout::DepthProgramming, 0, 0},
    {130, TInfoLayout::Filling, 2, 0},
    {131, TInfoLayout::TwoRawFullScale, 4, 0},
    {132, TInfoLayout::DataMemory, 0, 0},
    {133, TInfoLayout::DataMemory, 0, 0},
    {134, TInfoLayout::TwoRawNoRange, 3, 0},
    {135, TInfoLayout::TwoRawFullScale, 4, 0},
    {136, TInfoLayout::TwoRawNoRange, 3, 0},
    {137, TInfoLayout::OneRawRange, 2, 0},
    {138, TInfoLayout::OneRawFullScale, 4, 0},
    {139, TInfoLayout::FileMemory, 0, 0},
    {140, TInfoLayout::ProtocolMemory, 0, 0},
    {141, TInfoLayout::OneRawRange, 2, 0},
    {142, TInfoLayout::TwoRawRanges, 0, 2},
    {143, TInfoLayout::TwoRawRanges, 0, 2},
    {144, TInfoLayout::TwoRawFullScale, 0, 0},
    {145, TInfoLayout::DataMemory, 0, 0},
    {146, TInfoLayout::DataMemory, 0, 0},
    {147, TInfoLayout::OneRawFullScale, 0, 0},
    {148, TInfoLayout::ProgramSelector, 0, 0},
    {151, TInfoLayout::TwoRawNoRange, 0, 0},
    {154, TInfoLayout::TwoRawFullScale, 0, 0},
    {155, TInfoLayout::ProtocolMemory, 0, 0},
    {156, TInfoLayout::ProtocolMemory, 0, 0},
    {157, TInfoLayout::TwoRawNoRange, 0, 0},
    {164, TInfoLayout::TwoRawFullScale, 0, 0},
    {168, TInfoLayout::OneRawFullScale, 0, 0},
    {171, TInfoLayout::OneRawFullScale, 0, 0},
};

// The layout row of a type, or nullptr for a type without an information
// reply (100-103, 105, 119-127, 149, 150, 152, 153, 158-163, 165-167, 169, 184
// and every type not listed). Data widths of 142 and above are 0 here: their
// classes know them.
constexpr const TCompTypeLayout* CompTypeLayout(quint16 Type)
{
    for (const TCompTypeLayout& L : CompTypeLayouts)
        if (L.Type == Type)
            return &L;
    return nullptr;
}

constexpr TInfoLayout InfoLayoutOf(quint16 Type)
{
    const TCompTypeLayout* L = CompTypeLayout(Type);
    return L ? L->Info : TInfoLayout::None;
}

// A command payload: the 16-bit address (the type number), the code, arguments.
#include <QByteArray>
inline QByteArray CompPayload(quint16 Type, quint8 Code, const QByteArray& Args = QByteArray())
{
    QByteArray P;
    P.reserve(3 + Args.size());
    P.append(char(Type >> 8)).append(char(Type & 0xFF)).append(char(Code)).append(Args);
    return P;
}
