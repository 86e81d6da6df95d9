#pragma once
// GPS positions of a session: the 18-byte fix record of the track files and
// the list of one fix per sample that the table, the reports and the text
// export read. The GPS link fills the list.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <array>
#include <vector>

struct TGPSFix
{
    static constexpr int RecordSize = 18;
    // Degrees, minutes, two pairs of minute decimals and the hemisphere ("N"/"S", "E"/"W").
    std::array<quint8, 5> Latitude{};
    std::array<quint8, 5> Longitude{};
    TDateTime UTC = 0; // whole seconds; 0 is the empty fix

    // The five-byte groups as PositionToStr reads them.
    QByteArray LatitudeBytes() const { return QByteArray(reinterpret_cast<const char*>(Latitude.data()), 5); }
    QByteArray LongitudeBytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(Longitude.data()), 5);
    }
};

// Entry n belongs to sample n. Seconds without a fix point to the link's
// shared empty fix, which the list never frees.
class TQKGPSDataList
{
  public:
    TQKGPSDataList() = default;
    TQKGPSDataList(const TQKGPSDataList&) = delete;
    TQKGPSDataList& operator=(const TQKGPSDataList&) = delete;
    ~TQKGPSDataList() { Clear(); }

    int Count() const { return int(FItems.size()); }
    // Null outside the list.
    const TGPSFix* Items(int Index) const
    {
        return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr;
    }
    // The list owns Fix unless its UTC is 0.
    void Add(TGPSFix* Fix) { FItems.push_back(Fix); }
    // Frees every entry whose UTC is not 0 and empties the list.
    void Clear()
    {
        for (TGPSFix* F : FItems)
            if (F && F->UTC != 0)
                delete F;
        FItems.clear();
    }

  private:
    std::vector<TGPSFix*> FItems;
};
