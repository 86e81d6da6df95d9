/*
 * Converts a fix to and from its 18-byte record: latitude at offset 0, longitude at 5, UTC at 10.
 * Both directions share these offsets and must change together.
 */
#include "gps/QKGPSFix.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

QByteArray TGPSFix::LatitudeBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(Latitude.data()), int(Latitude.size()));
}

QByteArray TGPSFix::LongitudeBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(Longitude.data()), int(Longitude.size()));
}

QByteArray EncodeGPSFix(const TGPSFix& Fix)
{
    QByteArray R(GPSFixSize, '\0');
    std::memcpy(R.data(), Fix.Latitude.data(), 5);
    std::memcpy(R.data() + 5, Fix.Longitude.data(), 5);
    // The double passes through an integer so that its byte order on disk is the same on every
    // host.
    quint64 Bits;
    std::memcpy(&Bits, &Fix.UTC, 8);
    qToLittleEndian(Bits, R.data() + 10);
    return R;
}

TGPSFix DecodeGPSFix(const char* Data)
{
    TGPSFix Fix;
    std::memcpy(Fix.Latitude.data(), Data, 5);
    std::memcpy(Fix.Longitude.data(), Data + 5, 5);
    const quint64 Bits = qFromLittleEndian<quint64>(Data + 10);
    std::memcpy(&Fix.UTC, &Bits, 8);
    // NaN or infinity could not be rounded to a whole second by the track code.
    if (!std::isfinite(Fix.UTC))
        Fix.UTC = 0; // a damaged record counts as no fix
    return Fix;
}
