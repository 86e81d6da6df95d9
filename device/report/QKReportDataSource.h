#pragma once
// What a print module and its data sets read: the channels' titles, ranges
// and coefficients, the cells of a sample row (GPS cells included), the
// schedule lists and the instrument's number, and where a prepared report is
// shown. The device's reports half answers it.

#include <QString>
#include <QtGlobal>

class TQKReportPreviewIntf;

class TQKReportDataSource
{
  public:
    virtual ~TQKReportDataSource() = default;

    virtual void GetReportValue(const QString& Name, int ChannelIndex, QString& Value, int CalIndex,
                                int RangeIndex) = 0;
    virtual void GetColumnTitle(int Index, QString& Title) = 0;
    virtual void GetRawColumnTitle(int Index, QString& Title) = 0;
    // Row: the sample number, from 1.
    virtual void GetCellValue(int Column, int Row, QString& Text) = 0;
    virtual void GetRawCellValue(int Column, int Row, QString& Text) = 0;
    virtual int GetRangeCount(int ChannelIndex) = 0;
    virtual int GetCalCount(int ChannelIndex, int RangeIndex) = 0;
    virtual void GetScheduleValue(const QString& VarName, int RecNo, QString& Value) = 0;
    // The connected instrument's ident number ("IDNr" of the protocols).
    virtual quint16 IdentNo() const = 0;
    // The preview a prepared report is shown in; null shows nothing.
    virtual TQKReportPreviewIntf* Preview() const = 0;

  protected:
    TQKReportDataSource() = default;
    TQKReportDataSource(const TQKReportDataSource&) = default;
    TQKReportDataSource& operator=(const TQKReportDataSource&) = default;
};
