// Stand-in codecs for the few helpers the simulator uses, until the shared
// implementation of QKFunctions is linked. They are weak, so the shared
// definitions win as soon as they exist.
#include "QKFunctions.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

#define VELMORA_WEAK __attribute__((weak))

VELMORA_WEAK QByteArray WordToBE(quint16 W)
{
    QByteArray R(2, '\0');
    R[0] = static_cast<char>(W >> 8);
    R[1] = static_cast<char>(W & 0xFF);
    return R;
}

VELMORA_WEAK quint8 GetByte(const QByteArray& S, int Pos)
{
    return (Pos >= 1 && Pos <= S.size()) ? static_cast<quint8>(S[Pos - 1]) : 0;
}

VELMORA_WEAK quint16 GetWordBE(const QByteArray& S, int Pos)
{
    if (Pos < 1 || Pos + 1 > S.size())
        return 0;
    return static_cast<quint16>((GetByte(S, Pos) << 8) | GetByte(S, Pos + 1));
}

VELMORA_WEAK QByteArray LongToBE(qint32 I)
{
    const quint32 U = static_cast<quint32>(I);
    QByteArray R(4, '\0');
    for (int K = 0; K < 4; ++K)
        R[K] = static_cast<char>((U >> (24 - 8 * K)) & 0xFF);
    return R;
}

VELMORA_WEAK qint32 GetLongBE(const QByteArray& S, int Pos)
{
    if (Pos < 1 || Pos + 3 > S.size())
        return 0;
    quint32 U = 0;
    for (int K = 0; K < 4; ++K)
        U = (U << 8) | GetByte(S, Pos + K);
    return static_cast<qint32>(U);
}

VELMORA_WEAK QByteArray SingleToBE(float X)
{
    quint32 U = 0;
    std::memcpy(&U, &X, sizeof U);
    return LongToBE(static_cast<qint32>(U));
}

VELMORA_WEAK float GetSingleBE(const QByteArray& S, int Pos)
{
    if (Pos < 1 || Pos + 3 > S.size())
        return 0.0f;
    const quint32 U = static_cast<quint32>(GetLongBE(S, Pos));
    float X = 0.0f;
    std::memcpy(&X, &U, sizeof X);
    return X;
}

namespace {
char ToBcd(int V)
{
    return static_cast<char>(((V / 10) << 4) | (V % 10));
}
int FromBcd(quint8 B)
{
    return (B >> 4) * 10 + (B & 0x0F);
}
const QDateTime& Epoch()
{
    static const QDateTime E(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return E;
}
} // namespace

VELMORA_WEAK QByteArray DateTimeToBcd7(TDateTime DT)
{
    const qint64 Ms = std::llround(DT * 86400000.0);
    const QDateTime T = Epoch().addMSecs(Ms);
    const QDate D = T.date();
    const QTime Tm = T.time();
    QByteArray R;
    R.append(ToBcd(Tm.second()));
    R.append(ToBcd(Tm.minute()));
    R.append(ToBcd(Tm.hour()));
    R.append(ToBcd(D.day()));
    R.append(ToBcd(D.month()));
    R.append(ToBcd(D.year() % 100));
    R.append(ToBcd(D.year() / 100));
    return R;
}

VELMORA_WEAK TDateTime Bcd7ToDateTime(const QByteArray& S, int Pos)
{
    const QDate D(FromBcd(GetByte(S, Pos + 6)) * 100 + FromBcd(GetByte(S, Pos + 5)),
                  FromBcd(GetByte(S, Pos + 4)), FromBcd(GetByte(S, Pos + 3)));
    const QTime T(FromBcd(GetByte(S, Pos + 2)), FromBcd(GetByte(S, Pos + 1)), FromBcd(GetByte(S, Pos)));
    if (!D.isValid() || !T.isValid())
        return 0.0;
    return Epoch().msecsTo(QDateTime(D, T, Qt::UTC)) / 86400000.0;
}

VELMORA_WEAK QByteArray BuildFrame(const QByteArray& Payload)
{
    QByteArray F;
    F.append(static_cast<char>(Payload.size() + 2));
    F.append(Payload);
    quint8 Sum = 0;
    for (char C : F)
        Sum = static_cast<quint8>(Sum + static_cast<quint8>(C));
    F.append(static_cast<char>(Sum));
    return F;
}

VELMORA_WEAK TDateTime NowDateTime()
{
    const QDateTime L = QDateTime::currentDateTime();
    const QDateTime AsUtc(L.date(), L.time(), Qt::UTC);
    return Epoch().msecsTo(AsUtc) / 86400000.0;
}
