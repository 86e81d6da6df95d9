#pragma once
// The facts about each component type that several layers need: the kind of
// its information reply, its width in the cyclic data frame, its measuring
// ranges and calibration coefficients, what the simulator answers for it,
// and the program button placed before it. One row per instrument type.

#include <QtGlobal>

// --- information replies (reply code 1), positions 1-based in the reply ---
enum class TInfoLayout : quint8 {
    None,             // no information query
    OneRawFullScale,  // 4: position; 5-8: FullScale
    OneRawRange,      // 4: position; 5-8: RangeMin; 9-12: FullScale
    OneRawByte,       // 4: position
    TwoRawFullScale,  // 4, 5: positions; 6-9: FullScale
    TwoRawRanges,     // 4: word position; 5: range byte position; 6.. ends of ranges
    TwoRawNoRange,    // 4, 5: positions
    Counter,          // 4: position; 5: number of positions
    Filling,          // 4: position; 5-6: FullLevel; 7: SamplerVolume
    DataMemory,       // 4-7: MemorySize; 8-9: BlockSize
    FileMemory,       // 4-5: FileCount; 6-7: FileSize; 8-9: BlockSize
    ProtocolMemory,   // 4-5, 6-7, 8-9: three words
    DepthProgramming, // 4-5: FillTime
    ProgramSelector,  // member types, 16-bit each, from 4
};

// The position bytes of the data items, where a layout has them.
constexpr int InfoFirstPos = 4;
constexpr int InfoSecondPos = 5;

struct TCompTypeLayout
{
    quint16 Type;
    TInfoLayout Info;
    quint8 DataBytes;      // what the type adds to the device's RecordSize
    quint8 Ranges;         // measuring ranges of a multi-range type, else 0
    quint8 CoefsPerRange;  // calibration coefficients of each range
    bool AutoRange;        // the range setting 0 lets the instrument choose
    bool SimInfo;          // a simulation file carries its information record
    quint8 SimInfoLength;  // information bytes (from position 4) the simulator answers with
    quint8 SimItem1Width;  // width of the item at the position byte 4 (0: none)
    quint8 SimItem2Width;  // width of the item at the position byte 5 (0: none)
    quint16 ProgramButton; // the button component created just before it, 0: none
};

// clang-format off
inline constexpr TCompTypeLayout CompTypeLayouts[] = {
//   type  information reply                bytes ranges coefs auto   sim    info  item1 item2 button
    {100, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {101, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {102, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {103, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {104, TInfoLayout::Counter,             1,    0,     0,    false, true,  2,    1,    0,    0},
    {105, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {106, TInfoLayout::TwoRawFullScale,     4,    0,     9,    false, true,  6,    2,    2,    0},
    {107, TInfoLayout::TwoRawNoRange,       3,    0,     1,    false, true,  2,    1,    2,    0},
    {108, TInfoLayout::TwoRawNoRange,       3,    0,     1,    false, true,  2,    1,    2,    0},
    {109, TInfoLayout::OneRawByte,          1,    0,     0,    false, true,  1,    1,    0,    0},
    {110, TInfoLayout::OneRawRange,         2,    0,     3,    false, true,  9,    2,    0,    0},
    {111, TInfoLayout::OneRawFullScale,     2,    0,     3,    false, true,  5,    2,    0,    0},
    {112, TInfoLayout::OneRawFullScale,     2,    0,     2,    false, true,  5,    2,    0,    0},
    {113, TInfoLayout::OneRawFullScale,     2,    0,     9,    false, true,  5,    2,    0,    0},
    {114, TInfoLayout::OneRawFullScale,     2,    0,     4,    false, true,  5,    2,    0,    0},
    {115, TInfoLayout::TwoRawRanges,        3,    2,     2,    true,  true,  10,   2,    1,    0},
    {116, TInfoLayout::TwoRawRanges,        3,    4,     2,    true,  true,  18,   2,    1,    0},
    {117, TInfoLayout::TwoRawRanges,        3,    4,     2,    true,  true,  18,   2,    1,    0},
    {118, TInfoLayout::DataMemory,          0,    0,     0,    false, false, 0,    0,    0,    0},
    {119, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {120, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {121, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {122, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {123, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {124, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {125, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {126, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {127, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {128, TInfoLayout::OneRawByte,          1,    0,     0,    false, true,  1,    1,    0,    0},
    {129, TInfoLayout::DepthProgramming,    0,    0,     0,    false, false, 0,    0,    0,    32785},
    {130, TInfoLayout::Filling,             2,    0,     1,    false, true,  4,    2,    0,    0},
    {131, TInfoLayout::TwoRawFullScale,     4,    0,     10,   false, true,  6,    2,    2,    0},
    {132, TInfoLayout::DataMemory,          0,    0,     0,    false, false, 0,    0,    0,    0},
    {133, TInfoLayout::DataMemory,          0,    0,     0,    false, false, 0,    0,    0,    0},
    {134, TInfoLayout::TwoRawNoRange,       3,    0,     1,    false, true,  2,    1,    2,    0},
    {135, TInfoLayout::TwoRawFullScale,     4,    0,     9,    false, true,  6,    2,    2,    0},
    {136, TInfoLayout::TwoRawNoRange,       3,    0,     1,    false, true,  2,    1,    2,    0},
    {137, TInfoLayout::OneRawRange,         2,    0,     2,    false, true,  9,    2,    0,    0},
    {138, TInfoLayout::OneRawFullScale,     4,    0,     3,    false, true,  5,    4,    0,    0},
    {139, TInfoLayout::FileMemory,          0,    0,     0,    false, false, 0,    0,    0,    0},
    {140, TInfoLayout::ProtocolMemory,      0,    0,     0,    false, false, 0,    0,    0,    0},
    {141, TInfoLayout::OneRawRange,         2,    0,     4,    false, true,  9,    2,    0,    0},
    {142, TInfoLayout::TwoRawRanges,        3,    2,     2,    false, true,  10,   2,    1,    0},
    {143, TInfoLayout::TwoRawRanges,        3,    2,     2,    false, true,  10,   2,    1,    0},
    {144, TInfoLayout::TwoRawFullScale,     4,    0,     17,   false, true,  6,    2,    2,    0},
    {145, TInfoLayout::DataMemory,          0,    0,     0,    false, false, 0,    0,    0,    0},
    {146, TInfoLayout::DataMemory,          0,    0,     0,    false, false, 0,    0,    0,    0},
    {147, TInfoLayout::OneRawFullScale,     2,    0,     2,    false, true,  5,    2,    0,    0},
    // the selector carries no data; its information record is the member list
    {148, TInfoLayout::ProgramSelector,     0,    0,     0,    false, true,  0,    0,    0,    0},
    {149, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {150, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {151, TInfoLayout::TwoRawNoRange,       4,    0,     4,    false, true,  2,    2,    2,    0},
    {152, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {153, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {154, TInfoLayout::TwoRawFullScale,     4,    0,     16,   false, true,  6,    2,    2,    0},
    {155, TInfoLayout::ProtocolMemory,      0,    0,     0,    false, false, 0,    0,    0,    0},
    {156, TInfoLayout::ProtocolMemory,      0,    0,     0,    false, false, 0,    0,    0,    0},
    {157, TInfoLayout::TwoRawNoRange,       4,    0,     0,    false, true,  2,    2,    2,    0},
    {158, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {159, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    32795},
    {160, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {161, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {162, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {163, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {164, TInfoLayout::TwoRawFullScale,     4,    0,     11,   false, true,  6,    2,    2,    0},
    {165, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {166, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    32798},
    {167, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {168, TInfoLayout::OneRawFullScale,     2,    0,     2,    false, true,  5,    2,    0,    0},
    {169, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
    {171, TInfoLayout::OneRawFullScale,     2,    0,     4,    false, true,  5,    2,    0,    0},
    {184, TInfoLayout::None,                0,    0,     0,    false, false, 0,    0,    0,    0},
};
// clang-format on

// The row of an instrument type, or nullptr for a type the instrument never
// lists (the battery and the computed and button types from 32767 on).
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

// Measuring ranges as a channel counts them: a single-range type has one.
constexpr int ChannelRangesOf(const TCompTypeLayout& L)
{
    return L.Ranges ? L.Ranges : 1;
}

// All calibration coefficients of a type (every range), 0 for an unknown type.
constexpr int CoefficientTotalOf(quint16 Type)
{
    // by the row itself, not its address, so that it stays a constant expression
    for (const TCompTypeLayout& L : CompTypeLayouts)
        if (L.Type == Type)
            return ChannelRangesOf(L) * L.CoefsPerRange;
    return 0;
}
