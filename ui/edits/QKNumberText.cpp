#include "edits/QKNumberText.h"

#include <QLocale>
#include <cmath>

bool ParseFloatDot(const QString& Text, double& Value)
{
    QString Plain = Text;
    Plain.remove(kEditGroupSeparator);
    Plain = Plain.trimmed();
    if (Plain.isEmpty())
        return false;
    QLocale C = QLocale::c();
    C.setNumberOptions(QLocale::RejectGroupSeparator);
    bool Ok = false;
    const double V = C.toDouble(Plain, &Ok);
    if (!Ok || !std::isfinite(V))
        return false;
    Value = V;
    return true;
}

QString GroupedForEdit(const QString& Formatted)
{
    QString Result = Formatted;
    Result.replace(QLatin1Char(','), kEditGroupSeparator);
    return Result;
}
