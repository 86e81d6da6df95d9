// Interim stand-ins for three codecs until their implementation is merged;
// weak, so the real definitions take over.

#include "QKFunctions.h"

__attribute__((weak)) QByteArray BuildFrame(const QByteArray& Payload)
{
    QByteArray F;
    F.append(static_cast<char>((Payload.size() + 2) & 0xFF));
    F.append(Payload);
    quint8 Sum = 0;
    for (char C : F)
        Sum = static_cast<quint8>(Sum + static_cast<quint8>(C));
    F.append(static_cast<char>(Sum));
    return F;
}

__attribute__((weak)) QString BytesToDump(const QByteArray& S)
{
    QString R;
    for (char C : S)
        R += QString::number(static_cast<quint8>(C)) + QStringLiteral(" | ");
    return R;
}

__attribute__((weak)) QString FormatFloatDot(const QString& Format, double Value)
{
    const int Dot = Format.indexOf(QLatin1Char('.'));
    const int Decimals = Dot < 0 ? 0 : static_cast<int>(Format.size()) - Dot - 1;
    return QString::number(Value, 'f', Decimals);
}
