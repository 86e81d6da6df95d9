#pragma once
// What the protocol dialogs show of one record: the texts of their detail
// labels (by object name), the message colours, the panels shown, and the
// captions of the water-sampler dialogs in the record's language and unit.
// Kept apart from the widgets so the rules can be checked alone.

#include "report/QKProtocolRows.h"

#include <QList>
#include <QString>

enum class TDetailColour { Normal, Red, Green };

struct TQKDetailLabel
{
    QString Name;
    QString Text;
    TDetailColour Colour = TDetailColour::Normal;
};

struct TQKDetailPanel
{
    QString Name;
    bool Visible = true;
};

struct TQKProtocolDetail
{
    QList<TQKDetailLabel> Labels;
    QList<TQKDetailPanel> Panels;
    // The text of a label; empty for a name not listed.
    QString Text(const QString& Name) const;
    TDetailColour Colour(const QString& Name) const;
    // Every label emptied (no record selected).
    TQKProtocolDetail Emptied() const;
};

namespace QKProtocolDetail {
// Mode and flag bits of the water-sampler records.
inline constexpr quint8 ModeMetres = 0x80, ModeGerman = 0x40, ModeTime = 0x08, ModeSpot = 0x10;
// The injection sampler's mode and state bits.
inline constexpr quint8 ModeEarlyFlushing = 0x02, ModeDepth156 = 0x04, ModeTime156 = 0x08,
                        ModeMotion156 = 0x10, ModeNoFlushing = 0x20, ModeSingleVolume = 0x40;
inline constexpr quint8 StateExternal = 0x01;

// 1 depth programming, 2 time programming ($08), 3 spot or motion-dependent sample ($10).
quint8 ProgramKind(quint8 Mode);
bool IsGerman(quint8 Mode);

TQKProtocolDetail Detail140(const P140Row& R, bool German);
TQKProtocolDetail Detail155(const P155Row& R, bool German);
TQKProtocolDetail Detail156(const P156Row& R);
// The captions beside the values ("[m]:" or "[dbar]:" units).
QList<TQKDetailLabel> Captions140(bool German, bool Metres);
QList<TQKDetailLabel> Captions155(bool German, bool Metres, quint8 Mode);
} // namespace QKProtocolDetail
