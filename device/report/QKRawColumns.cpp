/*
 * Expands monitoring channels into raw-value columns, with the ranges outside and the raw words
 * inside, and formats raw words that hold a float.
 */
#include "report/QKRawColumns.h"

#include "comp/QKDevCompMonitoring.h"
#include "core/QKFunctions.h"

#include <cstring>

std::vector<TQKRawColumn> MakeRawColumns(const std::vector<TQKDevCompMonitoring*>& Channels)
{
    std::vector<TQKRawColumn> Columns;
    for (TQKDevCompMonitoring* C : Channels) {
        const bool Multi = C->RangeCount >= 2;
        const int Ranges = Multi ? std::min<int>(C->RangeCount, TQKDevCompMonitoring::MaxRanges) : 1;
        // At most two raw words count, so a channel with three ranges yields up to six columns.
        const int Raws = std::min<int>(C->RawCount, 2);
        for (int R = 1; R <= Ranges; ++R)
            for (int I = 0; I < Raws; ++I)
                Columns.push_back({C, Multi ? C->RawNames[I] + " " + QString::number(R) : C->RawNames[I],
                                   quint8(R), quint8(I + 1), Multi});
    }
    return Columns;
}

QString FormatRawSingle(quint32 Word)
{
    float X;
    // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&X, &Word, sizeof X);
    return FormatFixedDot(double(X), 6);
}
