#pragma once
// The component types whose dialog only shows values the component writes:
// the help title and the value labels of each, top to bottom.

#include <QString>
#include <QtGlobal>
#include <vector>

struct TQKDisplayValueRow
{
    QString ValueName; // the label the component writes ("laRaw1", "Label3")
    QString Caption;
    QString UnitName; // a unit label the component may switch, empty for none
    QString Unit;
};

struct TQKDisplayOnlyType
{
    quint16 Type = 0;
    QString Title;
    std::vector<TQKDisplayValueRow> Rows;
};

const std::vector<TQKDisplayOnlyType>& DisplayOnlyTypes();
// The row of a type, or null.
const TQKDisplayOnlyType* FindDisplayOnlyType(quint16 Type);
