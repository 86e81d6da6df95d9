/*
 * Lays out the labels of the 140 protocol dialog and leaves their texts to QKProtocolDetail.
 * Captions and values meet only through the object names set here.
 */
#include "protocols/QKfo140Controlling.h"

#include "protocols/QKfo140Zusatzdaten.h"

#include <QGridLayout>
#include <QLabel>

TQKfo140Controlling::TQKfo140Controlling(TQK140& AComp)
    : TQKfoZovProtocolRows<P140Row>(AComp, QStringLiteral("TQKfo140Controlling")), QK140(&AComp)
{
    auto* Grid = new QGridLayout;
    const struct
    {
        const char* Caption;
        const char* Value;
    } Rows[] = {{"caStartT", "laStartT"}, {"caAirP", "laAirP"}, {"caZeroP", "laZeroP"},
                {"caStartD", "laStartD"}, {"caEndD", "laEndD"}, {"caMaxD", "laMaxD"},
                {"caEndT", "laEndT"}};
    int Line = 0;
    for (const auto& R : Rows)
        AddDetailRow(Grid, Line++, QLatin1String(R.Caption), {}, {QLatin1String(R.Value)});
    LeftLayout()->addLayout(Grid);
    // Detail140 fills these three names in both its o.k. and its failure branch.
    for (const char* Name : {"laMeldung1", "laMeldung2", "laMeldung3"}) {
        auto* L = new QLabel(paLeft);
        L->setObjectName(QLatin1String(Name));
        LeftLayout()->addWidget(L);
    }
    // Stands after the labels are created, and in this constructor because virtual calls from a
    // base constructor would not reach the overrides below.
    ChangeUnit(MetresFlag);
}

TQKProtocolDetail TQKfo140Controlling::Detail(const P140Row& R) const
{
    return QKProtocolDetail::Detail140(R, GermanFlag);
}

QList<TQKDetailLabel> TQKfo140Controlling::Captions(bool Metres) const
{
    return QKProtocolDetail::Captions140(GermanFlag, Metres);
}

std::unique_ptr<TQKfoZusatzdaten> TQKfo140Controlling::CreateAddonForm(P140Row& R)
{
    // The form keeps a reference to R, so the row must outlive it.
    return std::make_unique<TQKfo140Zusatzdaten>(this, R, Device(), Volume);
}
