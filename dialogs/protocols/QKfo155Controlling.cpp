/*
 * Lays out the 155 protocol dialog: single values above and below a block that sets nominal
 * against actual values, then one message label. The texts come from QKProtocolDetail by object
 * name, in the language of GermanFlag.
 */
#include "protocols/QKfo155Controlling.h"

#include "protocols/QKfo155Zusatzdaten.h"

#include <QGridLayout>
#include <QLabel>

TQKfo155Controlling::TQKfo155Controlling(TQK155& AComp)
    : TQKfoZovProtocolRows<P155Row>(AComp, QStringLiteral("TQKfo155Controlling")), QK155(&AComp)
{
    AddHeading();
    auto* Grid = new QGridLayout;
    int Line = 0;
    AddDetailRow(Grid, Line++, QStringLiteral("caProgStartT"), {}, {QStringLiteral("laProgStartT")});
    AddDetailRow(Grid, Line++, QStringLiteral("caAirP"), {}, {QStringLiteral("laAirP")});
    AddDetailRow(Grid, Line++, QStringLiteral("caZeroP"), {}, {QStringLiteral("laZeroP")});
    // Nominal and actual values side by side.
    auto* Soll = new QLabel(paLeft);
    Soll->setObjectName(QStringLiteral("caSoll"));
    Soll->setAlignment(Qt::AlignRight);
    auto* Ist = new QLabel(paLeft);
    Ist->setObjectName(QStringLiteral("caIst"));
    Ist->setAlignment(Qt::AlignRight);
    // Line is 3 here and is raised only by the second call, so both column headings share row 3.
    Grid->addWidget(Soll, Line, 1);
    Grid->addWidget(Ist, Line++, 2);
    const struct
    {
        const char* Caption;
        const char* Nominal;
        const char* Actual;
    } Pairs[] = {{"caStartD", "laStartD_S", "laStartD_I"},
                 {"caEndD", "laEndD_S", "laEndD_I"},
                 {"caStartT", "laStartT_S", "laStartT_I"},
                 {"caRunT", "laRunT_S", "laRunT_I"}};
    // The four pairs take rows 4 to 7, with the nominal value first to match the column headings;
    // caMaxD follows in row 8.
    for (const auto& P : Pairs)
        AddDetailRow(Grid, Line++, QLatin1String(P.Caption), {},
                     {QLatin1String(P.Nominal), QLatin1String(P.Actual)});
    AddDetailRow(Grid, Line++, QStringLiteral("caMaxD"), {}, {QStringLiteral("laMaxD")});
    AddDetailRow(Grid, Line++, QStringLiteral("caFilling"), {}, {QStringLiteral("laFilling")});
    AddDetailRow(Grid, Line++, QStringLiteral("caProgEndT"), {}, {QStringLiteral("laProgEndT")});
    LeftLayout()->addLayout(Grid);
    auto* Message = new QLabel(paLeft);
    Message->setObjectName(QStringLiteral("laMeldung1"));
    // This one label carries up to four failure texts joined together, hence the wrapping.
    Message->setWordWrap(true);
    LeftLayout()->addWidget(Message);
    // Needs the labels above to exist, so it stays at the end.
    ChangeUnit(MetresFlag);
}

TQKProtocolDetail TQKfo155Controlling::Detail(const P155Row& R) const
{
    return QKProtocolDetail::Detail155(R, GermanFlag);
}

QList<TQKDetailLabel> TQKfo155Controlling::Captions(bool Metres) const
{
    // ShownMode only affects the heading, which names the kind of programme.
    return QKProtocolDetail::Captions155(GermanFlag, Metres, ShownMode);
}

std::unique_ptr<TQKfoZusatzdaten> TQKfo155Controlling::CreateAddonForm(P155Row& R)
{
    // R is held by reference in the form and must outlive it.
    return std::make_unique<TQKfo155Zusatzdaten>(this, R, Device(), Volume);
}
