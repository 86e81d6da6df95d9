#pragma once
// The raw-value columns of a raw data report or export: per channel with
// fewer than two measuring ranges one column per raw name, with N >= 2
// ranges one column per range and raw name, titled with the range number.

#include <QString>
#include <vector>

class TQKDevCompMonitoring;

struct TQKRawColumn
{
    TQKDevCompMonitoring* Channel = nullptr;
    QString Title;
    quint8 Range = 1; // 1-based
    quint8 Index = 1; // the raw word: 1 or 2
    bool MultiRange = false;
};

std::vector<TQKRawColumn> MakeRawColumns(const std::vector<TQKDevCompMonitoring*>& Channels);

// The channel type whose raw word holds an IEEE single.
constexpr quint16 SingleRawType = 138;
// That single as "%1.6f" gives it, with "." whatever the locale.
QString FormatRawSingle(quint32 Word);
