#pragma once
// One GPS position record as the track files and the session's list hold it:
// two five-byte position groups (degrees, minutes, 1/100 and 1/10000 minute,
// hemisphere character) and the UTC of the fix. A UTC of 0 is "no fix".

#include "core/QKFunctions.h"

#include <QByteArray>
#include <array>

struct TGPSFix
{
    std::array<quint8, 5> Latitude{};
    std::array<quint8, 5> Longitude{};
    TDateTime UTC = 0;

    bool IsEmpty() const { return UTC == 0; }
    // The five bytes as PositionToStr reads them.
    QByteArray LatitudeBytes() const;
    QByteArray LongitudeBytes() const;
};

// 18 bytes on disk: the ten position bytes, then UTC as a little-endian double.
inline constexpr int GPSFixSize = 18;

QByteArray EncodeGPSFix(const TGPSFix& Fix);
// Reads the record at Data[0..17]; the caller checks that 18 bytes are there.
TGPSFix DecodeGPSFix(const char* Data);
