#include "protocols/QKProtocolRows.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Little-endian field writer and reader of one row.
class TRowWriter
{
  public:
    void Double(double V)
    {
        quint64 U;
        std::memcpy(&U, &V, sizeof U);
        Append(qToLittleEndian(U));
    }
    void Single(float V)
    {
        quint32 U;
        std::memcpy(&U, &V, sizeof U);
        Append(qToLittleEndian(U));
    }
    void Byte(quint8 V) { B.append(char(V)); }
    void Text(const QString& T)
    {
        const QByteArray E = EncodeProtocolText(T);
        Byte(quint8(E.size()));
        B.append(E);
        B.append(QByteArray(QKProtocolText::MaxBytes - E.size(), '\0'));
    }
    void Texts(const TQKProtocolText& T)
    {
        Text(T.Person);
        for (int N = 1; N <= 5; ++N)
            Text(QKProtocolText::Line(T, N));
    }
    QByteArray B;

  private:
    template <class U> void Append(U V) { B.append(reinterpret_cast<const char*>(&V), sizeof V); }
};

class TRowReader
{
  public:
    explicit TRowReader(const QByteArray& Bytes) : B(Bytes) {}
    double Double()
    {
        const quint64 U = qFromLittleEndian<quint64>(Take(8));
        double V;
        std::memcpy(&V, &U, sizeof V);
        return V;
    }
    float Single()
    {
        const quint32 U = qFromLittleEndian<quint32>(Take(4));
        float V;
        std::memcpy(&V, &U, sizeof V);
        return V;
    }
    quint8 Byte() { return quint8(*Take(1)); }
    QString Text()
    {
        const QByteArray Stored(Take(QKProtocolText::MaxBytes + 1), QKProtocolText::MaxBytes + 1);
        return DecodeProtocolText(Stored);
    }
    void Texts(TQKProtocolText& T)
    {
        T.Person = Text();
        for (int N = 1; N <= 5; ++N)
            QKProtocolText::Line(T, N) = Text();
    }

  private:
    // Past the end reads zeros, so a short buffer gives 0 fields.
    const char* Take(int N)
    {
        static const char Zeros[QKProtocolText::MaxBytes + 1] = {};
        const char* P = Pos + N <= B.size() ? B.constData() + Pos : Zeros;
        Pos += N;
        return P;
    }
    const QByteArray& B;
    int Pos = 0;
};

// Date plus a time of day; an end before the start lies on the next day.
TDateTime EndAfter(TDateTime Date, TDateTime Start, TDateTime End)
{
    const TDateTime E = ComposeDateTime(Date, End);
    return End < Start ? E + 1 : E;
}

// The numbers both water-sampler rows begin with (the 155 row extends the 140 row).
void WriteZovFields(TRowWriter& W, const P140Row& R)
{
    W.Double(R.StartTime);
    W.Double(R.EndTime);
    for (float V : {R.AirPressure, R.ZeroOffset, R.StartDepth, R.EndDepth, R.MaxDepth})
        W.Single(V);
    W.Byte(R.Flags);
    W.Byte(R.Mode);
}

void ReadZovFields(TRowReader& In, P140Row& R)
{
    R.StartTime = In.Double();
    R.EndTime = In.Double();
    for (float* V : {&R.AirPressure, &R.ZeroOffset, &R.StartDepth, &R.EndDepth, &R.MaxDepth})
        *V = In.Single();
    R.Flags = In.Byte();
    R.Mode = In.Byte();
}

} // namespace

bool QKProtocolText::IsEmpty(const TQKProtocolText& T)
{
    return T.Person.isEmpty() && T.Line1.isEmpty() && T.Line2.isEmpty() && T.Line3.isEmpty() &&
           T.Line4.isEmpty() && T.Line5.isEmpty();
}

QString& QKProtocolText::Line(TQKProtocolText& T, int N)
{
    QString* const Lines[] = {&T.Line1, &T.Line2, &T.Line3, &T.Line4, &T.Line5};
    return *Lines[qBound(1, N, 5) - 1];
}

const QString& QKProtocolText::Line(const TQKProtocolText& T, int N)
{
    return Line(const_cast<TQKProtocolText&>(T), N);
}

bool QKProtocolText::Storable(const QString& T)
{
    return std::all_of(T.begin(), T.end(), [](QChar C) { return Storable(C); });
}

QByteArray EncodeProtocolText(const QString& T)
{
    // toLatin1 gives "?" for what Latin-1 lacks.
    return T.left(QKProtocolText::MaxBytes).toLatin1();
}

QString DecodeProtocolText(const QByteArray& Stored)
{
    if (Stored.isEmpty())
        return {};
    const int Len = qMin(int(quint8(Stored[0])), QKProtocolText::MaxBytes);
    const QByteArray Bytes = Stored.mid(1, Len);
    // Files of older installations hold single-byte texts.
    QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString S = Utf8(Bytes);
    return Utf8.hasError() ? QString::fromLatin1(Bytes) : S;
}

P140Row StringToP140Row(const QByteArray& R)
{
    P140Row Row;
    const TDateTime Date = Bcd4ToDate(R, 4);
    const TDateTime Start = BcdSSNNHHToTime(R, 1);
    Row.StartTime = ComposeDateTime(Date, Start);
    Row.EndTime = EndAfter(Date, Start, BcdSSNNHHToTime(R, 24));
    Row.AirPressure = GetSingleBE(R, 8);
    Row.ZeroOffset = GetSingleBE(R, 12);
    Row.StartDepth = GetSingleBE(R, 16);
    Row.EndDepth = GetSingleBE(R, 20);
    Row.MaxDepth = GetSingleBE(R, 27);
    Row.Flags = GetByte(R, 31);
    Row.Mode = GetByte(R, 32);
    return Row;
}

P155Row StringToP155Row(const QByteArray& R)
{
    P155Row Row;
    static_cast<P140Row&>(Row) = StringToP140Row(R);
    Row.StartDepthActual = GetSingleBE(R, 33);
    Row.EndDepthActual = GetSingleBE(R, 37);
    Row.StartTimeNominal = BcdNNHHToTime(R, 41);
    Row.StartTimeActual = BcdSSNNHHToTime(R, 43);
    Row.RuntimeNominal = BinNNHHToTime(R, 46);
    Row.RuntimeActual = BinSSNNHHToTime(R, 48);
    Row.Filling = GetByte(R, 51);
    return Row;
}

std::optional<P156Row> StringToP156Row(const QByteArray& R)
{
    if (R.size() < TProtocolRowSize<P156Row>::MinRecordBytes)
        return std::nullopt;
    P156Row Row;
    Row.Date = Bcd4ToDate(R, 1);
    const TDateTime Start = BcdSSNNHHToTime(R, 5);
    Row.ProgStart = ComposeDateTime(Row.Date, Start);
    Row.ProgEnd = EndAfter(Row.Date, Start, BcdSSNNHHToTime(R, 8));
    Row.InjectionRatio = GetSingleBE(R, 11);
    Row.UnnamedSingle = GetSingleBE(R, 15);
    Row.FlushStartPressure = GetSingleBE(R, 19);
    Row.FlushStartTimeNominal = BcdNNHHToTime(R, 23);
    Row.FlushStartTimeActual = BcdSSNNHHToTime(R, 25);
    Row.FlushEndPressure = GetSingleBE(R, 28);
    Row.FlushEndTime = BcdSSNNHHToTime(R, 32);
    Row.InjectionPressureNominal = GetSingleBE(R, 35);
    Row.InjectionPressureActual = GetSingleBE(R, 39);
    Row.InjectionTimeNominal = BcdNNHHToTime(R, 43);
    Row.InjectionTimeActual = BcdSSNNHHToTime(R, 45);
    Row.MaxPressure = GetSingleBE(R, 48);
    Row.State = GetByte(R, 52);
    Row.Mode = GetByte(R, 53);
    return Row;
}

QByteArray EncodeRow(const P140Row& R)
{
    TRowWriter W;
    WriteZovFields(W, R);
    W.Texts(R);
    return W.B;
}

QByteArray EncodeRow(const P155Row& R)
{
    TRowWriter W;
    WriteZovFields(W, R);
    W.Single(R.StartDepthActual);
    W.Single(R.EndDepthActual);
    for (double V : {R.StartTimeNominal, R.StartTimeActual, R.RuntimeNominal, R.RuntimeActual})
        W.Double(V);
    W.Byte(R.Filling);
    W.Texts(R);
    return W.B;
}

QByteArray EncodeRow(const P156Row& R)
{
    TRowWriter W;
    for (double V : {R.Date, R.ProgStart, R.ProgEnd})
        W.Double(V);
    for (float V : {R.InjectionRatio, R.UnnamedSingle, R.FlushStartPressure})
        W.Single(V);
    W.Double(R.FlushStartTimeNominal);
    W.Double(R.FlushStartTimeActual);
    W.Single(R.FlushEndPressure);
    W.Double(R.FlushEndTime);
    W.Single(R.InjectionPressureNominal);
    W.Single(R.InjectionPressureActual);
    W.Double(R.InjectionTimeNominal);
    W.Double(R.InjectionTimeActual);
    W.Single(R.MaxPressure);
    W.Byte(R.State);
    W.Byte(R.Mode);
    W.Texts(R);
    return W.B;
}

P140Row DecodeP140Row(const QByteArray& B)
{
    TRowReader In(B);
    P140Row R;
    ReadZovFields(In, R);
    In.Texts(R);
    return R;
}

P155Row DecodeP155Row(const QByteArray& B)
{
    TRowReader In(B);
    P155Row R;
    ReadZovFields(In, R);
    R.StartDepthActual = In.Single();
    R.EndDepthActual = In.Single();
    for (double* V : {&R.StartTimeNominal, &R.StartTimeActual, &R.RuntimeNominal, &R.RuntimeActual})
        *V = In.Double();
    R.Filling = In.Byte();
    In.Texts(R);
    return R;
}

P156Row DecodeP156Row(const QByteArray& B)
{
    TRowReader In(B);
    P156Row R;
    for (double* V : {&R.Date, &R.ProgStart, &R.ProgEnd})
        *V = In.Double();
    for (float* V : {&R.InjectionRatio, &R.UnnamedSingle, &R.FlushStartPressure})
        *V = In.Single();
    R.FlushStartTimeNominal = In.Double();
    R.FlushStartTimeActual = In.Double();
    R.FlushEndPressure = In.Single();
    R.FlushEndTime = In.Double();
    R.InjectionPressureNominal = In.Single();
    R.InjectionPressureActual = In.Single();
    R.InjectionTimeNominal = In.Double();
    R.InjectionTimeActual = In.Double();
    R.MaxPressure = In.Single();
    R.State = In.Byte();
    R.Mode = In.Byte();
    In.Texts(R);
    return R;
}

bool IsEmptyRecord(const QByteArray& Record)
{
    for (char C : Record)
        if (C != 0)
            return false;
    return true;
}

int StoredRowSize(quint16 MemoryType)
{
    switch (MemoryType) {
    case 140:
        return TProtocolRowSize<P140Row>::Row;
    case 155:
        return TProtocolRowSize<P155Row>::Row;
    case 156:
        return TProtocolRowSize<P156Row>::Row;
    default:
        return 0;
    }
}
