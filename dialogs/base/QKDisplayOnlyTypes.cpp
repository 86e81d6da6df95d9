#include "base/QKDisplayOnlyTypes.h"

#include <algorithm>

namespace {

TQKDisplayValueRow Raw(int Index, const QString& Caption)
{
    return {QStringLiteral("laRaw%1").arg(Index), Caption, QString(), QString()};
}

std::vector<TQKDisplayValueRow> Raws(std::initializer_list<QString> Captions)
{
    std::vector<TQKDisplayValueRow> R;
    for (const QString& C : Captions)
        R.push_back(Raw(int(R.size()) + 1, C));
    return R;
}

const QString PressureDbar = QStringLiteral("Pressure  [dbar]");
const QString TemperatureC = QStringLiteral("Temperature  [°C]");
const QString SalinityPsu = QStringLiteral("Salinity  [PSU]");

std::vector<TQKDisplayOnlyType> BuildTable()
{
    const QString Rinko = QStringLiteral("OXYGEN (JFE ALEC RINKO 3) ");
    const auto SatTempSal = [](const QString& Oxygen) {
        return Raws({Oxygen, QStringLiteral("Temperature [°C]"), QStringLiteral("Salinity [PSU]")});
    };
    return {
        {109, QStringLiteral("FLOW OUT"), Raws({QStringLiteral("Flow out raw")})},
        {128, QStringLiteral("BOTTOM ALARM"), Raws({QStringLiteral("Alarm on / off")})},
        {32767,
         QStringLiteral("BATTERY"),
         {{QStringLiteral("Label3"), QStringLiteral("Current consumption"), QString(),
           QStringLiteral("[mA]")},
          {QStringLiteral("Label7"), QStringLiteral("Remaining runtime"), QStringLiteral("Label10"),
           QStringLiteral("[days]")},
          {QStringLiteral("Label4"), QStringLiteral("When fully charged"), QStringLiteral("Label9"),
           QStringLiteral("[days]")}}},
        {32768, QStringLiteral("SALINITY"),
         Raws({PressureDbar, TemperatureC, QStringLiteral("Conductivity  [mS/cm]")})},
        {32769, QStringLiteral("SOUND VELOCITY"), Raws({PressureDbar, TemperatureC, SalinityPsu})},
        {32770, QStringLiteral("DENSITY AT HIGH PRESSURE"), Raws({PressureDbar, TemperatureC, SalinityPsu})},
        {32771, QStringLiteral("FLOW IN"), Raws({QStringLiteral("Flow in raw")})},
        {32772, QStringLiteral("FLOW RATIO"),
         Raws({QStringLiteral("Flow in / Flow 1"), QStringLiteral("Flow out / Flow 2")})},
        {32773, QStringLiteral("OXYGUARD [ml/l]"), SatTempSal(QStringLiteral("Oxyguard [% sat]"))},
        {32774, QStringLiteral("OXYGUARD [mg/l]"), Raws({QStringLiteral("Oxyguard [ml/l]")})},
        {32776, QStringLiteral("OXY-AMT [ml/l]"), Raws({QStringLiteral("Oxy-AMT [mg/l]")})},
        {32777, QStringLiteral("OXY-AMT [ml/l] WITH PRESSURE COMPENSATION"),
         SatTempSal(QStringLiteral("Oxy-AMT [% sat]"))},
        {32778, QStringLiteral("OXY-AMT [mg/l] WITH PRESSURE COMPENSATION"),
         Raws({QStringLiteral("Oxy-AMT [ml/l]")})},
        {32779, QStringLiteral("LIMNIC DEPTH"), Raws({PressureDbar})},
        {32780, QStringLiteral("FLOW 1"), Raws({QStringLiteral("Flow 1 raw")})},
        {32781, QStringLiteral("FLOW 2"), Raws({QStringLiteral("Flow 2 raw")})},
        {32788, QStringLiteral("LIMNIC DEPTH"), Raws({PressureDbar})},
        {32789, Rinko + QStringLiteral("[ml/l]"), SatTempSal(QStringLiteral("Oxygen [% sat]"))},
        {32790, Rinko + QStringLiteral("[mg/l]"), Raws({QStringLiteral("Oxygen [ml/l]")})},
        {32793, Rinko + QStringLiteral("[ml/l]"), SatTempSal(QStringLiteral("Oxygen [% sat]"))},
        {32794, Rinko + QStringLiteral("[mg/l]"), Raws({QStringLiteral("Oxygen [ml/l]")})},
        {32796, QStringLiteral("OXYGEN (SST) [mg/l]"),
         Raws({QStringLiteral("Oxygen [%a.s.]"), QStringLiteral("Temperature [K]"),
               QStringLiteral("Salinity [PSU]")})},
        {32797, QStringLiteral("OXYGEN (SST) [ml/l]"), Raws({QStringLiteral("Oxygen [mg/l]")})},
        {32799, QStringLiteral("SPECIFIC CONDUCTIVITY (SPEC. COND.)"),
         Raws({QStringLiteral("Conductivity  [mS/cm]"), TemperatureC})},
    };
}

} // namespace

const std::vector<TQKDisplayOnlyType>& DisplayOnlyTypes()
{
    static const std::vector<TQKDisplayOnlyType> Table = BuildTable();
    return Table;
}

const TQKDisplayOnlyType* FindDisplayOnlyType(quint16 Type)
{
    const auto& T = DisplayOnlyTypes();
    const auto It =
        std::find_if(T.begin(), T.end(), [Type](const TQKDisplayOnlyType& R) { return R.Type == Type; });
    return It == T.end() ? nullptr : &*It;
}
