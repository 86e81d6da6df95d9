#pragma once
// The print module of one print job: the report and the user data sets
// through which its template asks for data, answered by its data source
// (Device). The device's print operations and the protocol forms create it,
// load a template, set it up and call PrintData; the preview is shown by the
// user interface.

#include "core/QKFunctions.h"
#include "report/QKProtocolRows.h"
#include "report/QKReport.h"
#include "report/QKUserDataSet.h"

class TQKReportDataSource;

class TdmPrint
{
  public:
    TdmPrint();
    TdmPrint(const TdmPrint&) = delete;
    TdmPrint& operator=(const TdmPrint&) = delete;

    // Loads a template of the data folder; false when missing or unreadable.
    bool LoadFromFile(const QString& FileName) { return Report.LoadFromFile(FileName); }
    // Prepares the report (clearing a previous one) and shows the preview.
    void PrintData();
    void PrintRawData();
    void DoBeforePrint140();
    void DoBeforePrint155();

    TQKReport Report;
    TQKUserDataSet dsMain, dsData, dsRow, dsComponent, dsRange, dsCal;
    TQKUserDataSet dsScheduleHeader, dsScheduleData;
    TQKUserDataSet ds140, ds155, ds156;

    TQKReportDataSource* Device = nullptr; // what the data sets read
    bool RawMode = false;
    int RowCount = 0;
    int ColumnCount = 0;
    TDateTime StartTime = 0;

    // The protocol reports: the record, the sampler volume and the maximum
    // operational depth of each kind, and how they are printed.
    bool German = false;
    quint8 SamplingMode = 1; // 1 depth, 2 time programming, 3 spot / motion-dependent sample
    P140Row Row140;
    P155Row Row155;
    P156Row Row156;
    float Volume140 = 0, Volume155 = 0, Volume156 = 0;
    float MaxOD140 = 0, MaxOD155 = 0, MaxOD156 = 0;
    QString DateFormat = QStringLiteral("yyyy-mm-dd");
    QString DepthUnit = QStringLiteral("[dbar]");

    // The value handlers (public so the protocol texts can be checked alone).
    void dsMainGetValue(const QString& VarName, QString& Value);
    void dsDataGetValue(const QString& VarName, QString& Value);
    void dsRowGetValue(const QString& VarName, QString& Value);
    void ds140GetValue(const QString& VarName, QString& Value);
    void ds155GetValue(const QString& VarName, QString& Value);
    void ds156GetValue(const QString& VarName, QString& Value);

  private:
    void ShowReport();
    QString ColumnTitle(int Index);
    void SetProtocolFormats(quint8 Mode);
};
