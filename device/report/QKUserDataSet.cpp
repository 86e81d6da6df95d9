/*
 * Moves a record number counted from 0 and then fires the matching handler, so a handler sees the
 * new record.
 */
#include "report/QKUserDataSet.h"

TQKUserDataSet::TQKUserDataSet(QString Name, QStringList Fields)
    : Name(std::move(Name)), Fields(std::move(Fields))
{
}

void TQKUserDataSet::First()
{
    FRecNo = 0;
    if (OnFirst)
        OnFirst();
}

void TQKUserDataSet::Next()
{
    ++FRecNo;
    if (OnNext)
        OnNext();
}

void TQKUserDataSet::Prior()
{
    // At record 0 the number stays, yet OnPrior still fires.
    if (FRecNo > 0)
        --FRecNo;
    if (OnPrior)
        OnPrior();
}

void TQKUserDataSet::MoveTo(int Rec)
{
    if (Rec <= 0) {
        First();
        return;
    }
    // Rec is not checked against RangeEndCount; at or past it, Eof is true.
    FRecNo = Rec;
    if (OnNext)
        OnNext();
}

QString TQKUserDataSet::Value(const QString& Field) const
{
    QString V;
    if (OnGetValue)
        OnGetValue(Field, V);
    return V;
}
