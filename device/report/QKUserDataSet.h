#pragma once
// A data set that a template's bands range over: a record count and a value
// handler that answers each field by name for the current record. Moving to
// a record fires the move handlers, which may set the record counts of the
// data sets nested below.

#include <QString>
#include <QStringList>
#include <functional>

class TQKUserDataSet
{
  public:
    explicit TQKUserDataSet(QString Name, QStringList Fields = {});

    QString Name;
    QStringList Fields;
    // The number of records ("RangeEndCount").
    int RangeEndCount = 0;

    int RecNo() const { return FRecNo; }
    bool Eof() const { return FRecNo >= RangeEndCount; }
    void First();
    void Next();
    void Prior();
    // Positions on Rec, firing the handler a walk to it would fire last.
    void MoveTo(int Rec);
    // The field's text for the current record; empty without a handler.
    QString Value(const QString& Field) const;

    std::function<void(const QString& VarName, QString& Value)> OnGetValue;
    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void()> OnPrior;

  private:
    int FRecNo = 0;
};
