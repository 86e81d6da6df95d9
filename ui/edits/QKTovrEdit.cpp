#include "edits/QKTovrEdit.h"

namespace {
const QString kDefaultTovrFormat = QStringLiteral("0");
}

TQKTovrEdit::TQKTovrEdit(QWidget* Parent) : TQKDoubleEdit(Parent)
{
    SetFormat(kDefaultTovrFormat);
}

void TQKTovrEdit::SetMin(double V)
{
    FMin = V;
    SetAsDouble(AsDouble());
}

void TQKTovrEdit::SetMax(double V)
{
    FMax = V;
    SetAsDouble(AsDouble());
}

double TQKTovrEdit::Bounded(double V) const
{
    if (!(V >= FMin))
        return FMin;
    if (V > FMax)
        return FMax;
    return V;
}

void TQKTovrEdit::Exited()
{
    SetAsDouble(AsDouble());
    TQKDoubleEdit::Exited();
}
