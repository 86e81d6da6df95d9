#pragma once
// Defaults of every measured and computed channel type: what a channel class
// stores before the channel base reads its settings (name, unit, colour, raw
// names, coefficient counts), its current draw and record width, its default
// decimals and any fixed measuring range. Ranges, coefficient counts and the
// record width of a measured type come from its row in comp/QKCompTypeFacts.h.
// Texts are UTF-8.

#include <cstdint>

struct TQKChannelDefaults;

// Colours as the settings file keeps them: 0x00BBGGRR.
inline constexpr std::uint32_t kChannelBlack = 0x000000;
inline constexpr std::uint32_t kChannelMaroon = 0x000080;
inline constexpr std::uint32_t kChannelGreen = 0x008000;
inline constexpr std::uint32_t kChannelOlive = 0x008080;
inline constexpr std::uint32_t kChannelNavy = 0x800000;
inline constexpr std::uint32_t kChannelPurple = 0x800080;
inline constexpr std::uint32_t kChannelTeal = 0x808000;
inline constexpr std::uint32_t kChannelRed = 0x0000FF;
inline constexpr std::uint32_t kChannelYellow = 0x00FFFF;
inline constexpr std::uint32_t kChannelBlue = 0xFF0000;
inline constexpr std::uint32_t kChannelSkyBlue = 0xF0CAA6;
inline constexpr std::uint32_t kChannelMoneyGreen = 0xC0DCC0;

// Default decimals that follow the information reply or the inputs (see the
// type's formula header).
inline constexpr int kDecimalsFromRange = -1;

struct TChannelTypeInfo
{
    int CompType;
    // Empty for 104, which takes the device type's trip counter name.
    const char* CompName;
    const char* CompUnit;
    std::uint32_t CompColor;
    const char* RawName1;
    const char* RawName2;
    int RawCount;
    int RangeCount;
    int CoefsPerRange; // coefficients of each range (CoefCounts)
    double CurrentDraw;
    int RecordSizeAdded; // bytes of the type in a data frame
    int DefaultDecimals; // kDecimalsFromRange when it follows the range
    bool FixedRange;     // RangeMin/FullScale below are the type's, not the reply's
    double RangeMin;
    double FullScale;
    bool Computed; // added by the program, no instrument command
};

// The row of a channel type, or null for a type that is not a channel.
const TChannelTypeInfo* FindChannelType(int CompType);

// The defaults a channel of the type takes from its row (only the type and class name for a
// type without one).
TQKChannelDefaults ChannelDefaultsOf(std::uint16_t Type);

// Total number of calibration coefficients (all ranges).
int ChannelCoefCount(const TChannelTypeInfo& Info);

// All rows, for iteration.
const TChannelTypeInfo* ChannelTypesBegin();
const TChannelTypeInfo* ChannelTypesEnd();
