#include "protocols/QKfo156Controlling.h"

#include "comp/QKComponentDevice.h"
#include "memories/QKProtocolMemories.h"
#include "protocols/QKfo156Zusatzdaten.h"
#include "samplers/QKSamplerSettings162.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* NamedLabel(QWidget* Parent, const QString& Name, const QString& Text = {})
{
    auto* L = new QLabel(Text, Parent);
    L->setObjectName(Name);
    return L;
}

// A panel of one label, shown or hidden as a whole.
QWidget* Panel(QWidget* Parent, const QString& Name, QLabel* Label)
{
    auto* P = new QWidget(Parent);
    P->setObjectName(Name);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    Label->setParent(P);
    L->addWidget(Label);
    return P;
}

} // namespace

TQKfo156Controlling::TQKfo156Controlling(TQK156& AComp)
    : TQKfoProtocolRows<P156Row>(AComp, QStringLiteral("TQKfo156Controlling"),
                                 QStringLiteral("MEMORY (TOVR)")),
      QK156(&AComp)
{
    AddHeading();
    auto* Grid = new QGridLayout;
    int Line = 0;
    AddDetailRow(Grid, Line++, QStringLiteral("caDateOfOperation"), QStringLiteral("Date of Operation:"),
                 {QStringLiteral("laDateOfOperation")});
    AddDetailRow(Grid, Line++, QStringLiteral("caProgStartT"), QStringLiteral("Program Start:"),
                 {QStringLiteral("laProgStartT")});
    AddDetailRow(Grid, Line++, QStringLiteral("caProgEndT"), QStringLiteral("Program End:"),
                 {QStringLiteral("laProgEndT")});
    AddDetailRow(Grid, Line++, QStringLiteral("caInjectionRatio"), QStringLiteral("Injection Ratio [%]:"),
                 {QStringLiteral("laInjectionRatio")});
    Grid->addWidget(NamedLabel(paLeft, QStringLiteral("caSoll"), QStringLiteral("nominal")), Line, 1,
                    Qt::AlignRight);
    Grid->addWidget(NamedLabel(paLeft, QStringLiteral("caIst"), QStringLiteral("actual")), Line++, 2,
                    Qt::AlignRight);
    const struct
    {
        const char* Name;
        const char* Caption;
    } Pairs[] = {{"StartPFl", "Flushing Start [dbar]:"}, {"StartTFl", "Flushing Start Time:"},
                 {"EndPFl", "Flushing End [dbar]:"},     {"EndTFl", "Flushing End Time:"},
                 {"PIn", "Injection [dbar]:"},           {"TIn", "Injection Time:"}};
    for (const auto& P : Pairs) {
        const QString N = QLatin1String(P.Name);
        AddDetailRow(Grid, Line++, "ca" + N, QLatin1String(P.Caption), {"la" + N + "_S", "la" + N + "_I"});
    }
    AddDetailRow(Grid, Line++, QStringLiteral("caMaxD"), QStringLiteral("Maximum Pressure [dbar]:"),
                 {QStringLiteral("laMaxD")});
    LeftLayout()->addLayout(Grid);
    LeftLayout()->addWidget(NamedLabel(paLeft, QStringLiteral("laFlushingMode")));
    LeftLayout()->addWidget(Panel(paLeft, QStringLiteral("paEarlyFlushing"),
                                  NamedLabel(paLeft, QStringLiteral("laEarlyFlushing"))));
    LeftLayout()->addWidget(
        Panel(paLeft, QStringLiteral("paExternal"),
              NamedLabel(paLeft, QStringLiteral("laExternal"), QStringLiteral("external triggering"))));
    auto* Message = NamedLabel(paLeft, QStringLiteral("laMeldung1"));
    Message->setWordWrap(true);
    LeftLayout()->addWidget(Message);

    if (TQKComponentDevice* X = ComponentDevice(Device()))
        LastStatus = quint8(~X->StatusFlags());
}

void TQKfo156Controlling::StatusChanged(quint8 Status)
{
    const bool Ended = ((Status ^ LastStatus) & ProgramRunning) && !(Status & ProgramRunning);
    LastStatus = Status;
    if (!Ended || !Comp)
        return;
    if (Editing) {
        RefreshPending = true;
        return;
    }
    // Never inside another command's wait.
    if (!Reading && !SequenceRunning())
        Start();
}

QStringList TQKfo156Controlling::RowColumns(int R) const
{
    const TDateTime Start = Rows()[R].ProgStart;
    return {FormatDateTime(QStringLiteral("mm-dd-yyyy"), Start),
            FormatDateTime(QStringLiteral("hh:nn:ss"), Start)};
}

void TQKfo156Controlling::ShowRow(int R)
{
    ApplyDetail(R < 0 ? QKProtocolDetail::Detail156(P156Row{}).Emptied()
                      : QKProtocolDetail::Detail156(Rows()[R]));
}

std::unique_ptr<TQKfoZusatzdaten> TQKfo156Controlling::CreateAddonForm(P156Row& R)
{
    const auto* Settings = dynamic_cast<const TQK162*>(QK156->SamplerSettingsComp);
    const float Volume = Settings ? Settings->Coefficients[VolumeSetting] : 0.0f;
    return std::make_unique<TQKfo156Zusatzdaten>(this, R, Device(), Volume);
}
