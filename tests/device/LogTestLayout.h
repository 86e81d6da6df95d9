#pragma once
// What the log tests check files against: records parsed straight from the
// byte layout (kind, length, data), BCD times built from calendar fields, and
// a temporary data folder per test.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace LogLayout {
struct TRawRecord
{
    quint8 Kind = 0;
    QByteArray Data;
};

// The records from byte offset From on; a record cut by the end is dropped.
inline std::vector<TRawRecord> Records(const QByteArray& File, int From)
{
    std::vector<TRawRecord> r;
    int pos = From;
    while (pos + 2 <= File.size()) {
        const int length = quint8(File[pos + 1]);
        if (pos + 2 + length > File.size())
            break;
        r.push_back({quint8(File[pos]), File.mid(pos + 2, length)});
        pos += 2 + length;
    }
    return r;
}

inline TDateTime Time(int Y, int Mo, int D, int H, int Mi, int S)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(Y, Mo, D))) + (H * 3600 + Mi * 60 + S) / 86400.0;
}

inline char Bcd(int V)
{
    return char((V / 10) << 4 | (V % 10));
}

// ss nn hh dd mm yy cc
inline QByteArray Bcd7(int Y, int Mo, int D, int H, int Mi, int S)
{
    QByteArray r;
    for (int v : {S, Mi, H, D, Mo, Y % 100, Y / 100})
        r.append(Bcd(v));
    return r;
}

inline bool IsValidBcd(const QByteArray& B)
{
    for (char c : B)
        if ((quint8(c) >> 4) > 9 || (quint8(c) & 15) > 9)
            return false;
    return true;
}

inline QByteArray ReadAll(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& FileName, const QByteArray& Data)
{
    QFile f(FileName);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Data) == Data.size();
}

inline QByteArray Bytes(std::initializer_list<int> B)
{
    QByteArray r;
    for (int b : B)
        r.append(char(b));
    return r;
}

// A configuration record as the device stores it: 1, length, reply.
inline QByteArray ConfigRecord(const QByteArray& Reply)
{
    return Bytes({1, int(Reply.size())}) + Reply;
}
} // namespace LogLayout
