#pragma once
// The simulation file of an instrument made of given components: its
// configuration records are the replies that the simulator gives to each
// component's configuration queries, in the order the components send them
// (the information query, then the coefficients or settings by index),
// written with the program's own simulation-file writer. The information
// data below are what an instrument answers about where its words lie.

#include "core/QKFunctions.h"
#include "files/QKLogWriter.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <vector>

struct TQKSimInstrumentComponent
{
    quint16 Type;
    bool SendsInfo;      // the type records its answer to the information query
    QByteArray InfoData; // what the instrument answers to it (echoed by the simulator); empty: its own
};

struct TQKSimInstrument
{
    quint16 DeviceType;
    quint16 IdentNo;
    std::vector<TQKSimInstrumentComponent> Components;
};

namespace QKSimInfo {
// Position bytes count from the first address byte of the data frame: 4 is
// the status byte, 5 the battery byte, the components' data start at 6.
constexpr quint8 FirstDataPos = 6;

QByteArray Byte(int V);
// Pressure word, sensor temperature word, full scale.
QByteArray Pressure106(quint8 Pos);
QByteArray Temperature110(quint8 Pos);
QByteArray Conductivity111(quint8 Pos);
// Position of the level word, the level meaning full, the sampler volume.
QByteArray Filling130(quint8 Pos);
// The member types of a program selector.
QByteArray Members148(std::initializer_list<quint16> Types);
// The position bytes, then one full scale per measuring range.
QByteArray Ranged(std::initializer_list<int> Positions, std::initializer_list<float> FullScales);
} // namespace QKSimInfo

// The configuration records as the components record them at the first
// connection; false with Message when the simulator could not answer.
bool SimInstrumentConfigRecords(const TQKSimInstrument& I, QByteArray& Records, QString& Message);

// "SIM_<short name> <ident>.qks" in DataFolder's simulations, started at Start.
TQKFileResult WriteSimInstrumentFile(const QString& DataFolder, const TQKSimInstrument& I, TDateTime Start);
