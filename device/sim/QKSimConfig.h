#pragma once
// What the simulator learns from a simulation file: the instrument's identity,
// its component list and, per listed component, the stored information reply
// with the positions of its data in the data frame.

#include <QByteArray>
#include <QVector>
#include <map>
#include <vector>

struct TQKSimComp
{
    quint16 Type = 0;
    bool HasInfo = false;
    QByteArray Info; // data of the stored information reply, from reply position 4
    quint8 Pos1 = 0; // position byte p4: 1-based position in the data-frame payload
    quint8 Pos2 = 0; // position byte p5
};

struct TQKSimConfig
{
    QByteArray SimIdent = QByteArray(4, '\0');   // device type and ident number, big-endian words
    QByteArray SimAddress = QByteArray(2, '\0'); // the device type as two bytes
    quint16 SimDeviceType = 0;
    QByteArray SimCompList;        // two bytes per component
    QVector<quint16> SimCompTypes; // the same list as numbers
    quint8 SimRecordSize = 0;
    std::vector<TQKSimComp> Comps; // one per entry of SimCompTypes, same order
    quint8 TripCountMax = 0;
    QByteArray MemberList; // the member types of the program selector 148
    // the single coefficient that 107 and 108 take from the file
    std::map<quint16, float> FileCoefficients;

    // The first listed component of a type that has a stored information
    // reply, nullptr when there is none.
    const TQKSimComp* FirstWithInfo(quint16 Type) const;
};
