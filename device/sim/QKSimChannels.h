#pragma once
// What the simulator knows about each measured component type: how many data
// bytes it adds to a data frame, how much of its stored information reply it
// answers with, and the widths of its one or two data items.

#include <QtGlobal>

struct TQKSimChannelRow
{
    quint16 Type;
    quint8 Width;      // bytes added to the data frame
    quint8 InfoLength; // data bytes of the information reply (from position 4) that are used
    quint8 Item1Width; // width of the item at position byte p4 (0: none)
    quint8 Item2Width; // width of the item at position byte p5 (0: none)
};

// The row of a type, nullptr for a type that carries no simulated data.
const TQKSimChannelRow* FindSimChannel(quint16 Type);

// Round to the nearest integer, halves to even; NaN gives 0 and the result is
// kept inside [Lo, Hi].
qint64 SimNearest(double X, qint64 Lo, qint64 Hi);

// nearest((sin(K n degrees + C) + 1) x Amp), the slow waves of the raw words.
qint64 SimWave(double K, double C, double Amp, qint64 N);
