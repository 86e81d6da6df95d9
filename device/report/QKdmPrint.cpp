/*
 * Connects the data sets of a report template to Device and to the job's public fields. The
 * constructor sets the fixed record counts and the handlers; PrintData and PrintRawData differ
 * only in RawMode and end in ShowReport, which sizes dsData and dsRow, prepares the start of the
 * report and hands it to the preview. The handlers get a field name but no index: they read RecNo
 * of the data sets, so these must stand on the wanted record when a value is asked for.
 */
#include "report/QKdmPrint.h"

#include "interfaces/QKReportPreviewIntf.h"
#include "report/QKReportDataSource.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

// A TDateTime counts days, so a second is 1/86400 of one.
constexpr double OneSecond = 1.0 / 86400.0;
constexpr quint8 ModeMetres = 0x80;

// The wait cursor while the first page is prepared.
class TBusyCursor
{
  public:
    // An override cursor needs a QGuiApplication. FOn remembers the answer, so the destructor
    // restores exactly what was set.
    TBusyCursor() : FOn(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (FOn)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor()
    {
        if (FOn)
            QGuiApplication::restoreOverrideCursor();
    }

  private:
    bool FOn;
};

// The column index of a title field: its third character as a digit, when
// the name ends in a digit; -1 for any other name ("HeaderTitle").
int TitleIndexOf(const QString& VarName)
{
    // A name like Ab12 gives 1: the third character counts, not the last. One digit is read, so
    // the index is at most 9.
    if (VarName.size() < 3 || !VarName.back().isDigit() || !VarName.at(2).isDigit())
        return -1;
    return VarName.at(2).digitValue();
}

} // namespace

TdmPrint::TdmPrint()
    : dsMain(QStringLiteral("dsMain"), {"DataTitle1", "DataTitle2", "HeaderTitle", "PrintDate"}),
      dsData(QStringLiteral("dsData"), {"Time", "Data"}), dsRow(QStringLiteral("dsRow"), {"Oben", "Unten"}),
      dsComponent(QStringLiteral("dsComponent"), {"Name"}), dsRange(QStringLiteral("dsRange"), {"Name"}),
      dsCal(QStringLiteral("dsCal"), {"Name", "Value"}),
      dsScheduleHeader(QStringLiteral("dsScheduleHeader"),
                       {"Head1", "Head2", "Head3", "Head4", "Head5", "CompName"}),
      dsScheduleData(QStringLiteral("dsScheduleData"), {"Data1", "Data2", "Data3", "Data4", "Data5"}),
      ds140(QStringLiteral("ds140")), ds155(QStringLiteral("ds155")), ds156(QStringLiteral("ds156"))
{
    // These sets have one record each. dsData and dsRow get their counts in ShowReport, dsRange
    // and dsCal from the move handlers below; dsComponent and dsScheduleData stay at 0 until their
    // count is set from outside.
    dsMain.RangeEndCount = 1;
    dsScheduleHeader.RangeEndCount = 1;
    ds140.RangeEndCount = ds155.RangeEndCount = ds156.RangeEndCount = 1;
    // The report gets the addresses of members and the handlers below hold this, so a copied
    // object would still be answered by the first one; copying is deleted in the class.
    for (TQKUserDataSet* D : {&dsMain, &dsData, &dsRow, &dsComponent, &dsRange, &dsCal, &dsScheduleHeader,
                              &dsScheduleData, &ds140, &ds155, &ds156})
        Report.AddDataSet(D);

    using namespace std::placeholders;
    dsMain.OnGetValue = std::bind(&TdmPrint::dsMainGetValue, this, _1, _2);
    dsData.OnGetValue = std::bind(&TdmPrint::dsDataGetValue, this, _1, _2);
    dsRow.OnGetValue = std::bind(&TdmPrint::dsRowGetValue, this, _1, _2);
    ds140.OnGetValue = std::bind(&TdmPrint::ds140GetValue, this, _1, _2);
    ds155.OnGetValue = std::bind(&TdmPrint::ds155GetValue, this, _1, _2);
    ds156.OnGetValue = std::bind(&TdmPrint::ds156GetValue, this, _1, _2);

    // The calibration report nests channel, range and coefficient.
    auto ComponentNext = [this] {
        dsRange.RangeEndCount = Device ? Device->GetRangeCount(dsComponent.RecNo()) : 0;
    };
    // All three moves refresh the count of the level below, which must be right before that level
    // starts. For channel 0 with 2 ranges, dsComponent.First sets dsRange to 2 records;
    // dsRange.First then asks GetCalCount(0, 0) and dsRange.Next GetCalCount(0, 1).
    dsComponent.OnFirst = dsComponent.OnNext = dsComponent.OnPrior = ComponentNext;
    auto RangeNext = [this] {
        dsCal.RangeEndCount = Device ? Device->GetCalCount(dsComponent.RecNo(), dsRange.RecNo()) : 0;
    };
    dsRange.OnFirst = dsRange.OnNext = dsRange.OnPrior = RangeNext;
    // Mind the order of the indexes: GetReportValue takes the coefficient before the range. The
    // handlers below copy this lambda, since the local one is gone when the constructor returns.
    auto ReportValue = [this](const char* Name, QString& Value) {
        if (Device)
            Device->GetReportValue(QLatin1String(Name), dsComponent.RecNo(), Value, dsCal.RecNo(),
                                   dsRange.RecNo());
    };
    // The field name is ignored, so whatever field is asked of this set yields the channel's name.
    dsComponent.OnGetValue = [ReportValue](const QString&, QString& Value) {
        ReportValue("CompName", Value);
    };
    dsRange.OnGetValue = [ReportValue](const QString&, QString& Value) { ReportValue("Range", Value); };
    dsCal.OnGetValue = [ReportValue](const QString& VarName, QString& Value) {
        if (VarName == u"Name")
            ReportValue("CalName", Value);
        else if (VarName == u"Value")
            ReportValue("Cal", Value);
    };
    dsScheduleHeader.OnGetValue = [this](const QString& VarName, QString& Value) {
        if (Device)
            Device->GetScheduleValue(VarName, dsScheduleHeader.RecNo(), Value);
    };
    dsScheduleData.OnGetValue = [this](const QString& VarName, QString& Value) {
        if (Device)
            Device->GetScheduleValue(VarName, dsScheduleData.RecNo(), Value);
    };
}

void TdmPrint::PrintData()
{
    RawMode = false;
    ShowReport();
}

void TdmPrint::PrintRawData()
{
    // Set before ShowReport because the title and cell handlers read it, and left set because
    // pages may still be prepared after this call returns.
    RawMode = true;
    ShowReport();
}

void TdmPrint::ShowReport()
{
    // A negative count becomes 0, which puts the set at its end at once.
    dsData.RangeEndCount = std::max(0, RowCount);
    dsRow.RangeEndCount = std::max(0, ColumnCount);
    {
        TBusyCursor Busy;
        // Only a first step is done here, under the wait cursor; the block ends before the preview
        // opens, so the normal cursor is back by then.
        Report.StartPreparation();
        Report.PrepareStep(1);
    }
    // Nothing is shown without a device or a preview, or when the preparation was stopped.
    if (Device && Device->Preview() && !Report.Terminated())
        Device->Preview()->ShowPreview(Report, Report.Template().Name);
}

// ---------------- data report ----------------

QString TdmPrint::ColumnTitle(int Index)
{
    QString Title;
    if (!Device)
        return Title;
    if (RawMode)
        Device->GetRawColumnTitle(Index, Title);
    else
        Device->GetColumnTitle(Index, Title);
    return Title;
}

// Titles come from Device and the print date from the clock at the moment of the call. Other names
// are tried as column titles; HeaderTitle does not end in a digit and gives an empty text.
void TdmPrint::dsMainGetValue(const QString& VarName, QString& Value)
{
    if (VarName == u"DataTitle1" || VarName == u"DataTitle2") {
        if (Device)
            Device->GetReportValue(VarName, 0, Value, 0, 0);
    } else if (VarName == u"PrintDate") {
        Value = FormatDateTime(QStringLiteral("yyyy-mm-dd"), NowDateTime());
    } else {
        const int Index = TitleIndexOf(VarName);
        Value = Index < 0 ? QString() : ColumnTitle(Index);
    }
}

void TdmPrint::dsRowGetValue(const QString&, QString& Value)
{
    // The record number of dsRow is the column index, counted from 0.
    Value = ColumnTitle(dsRow.RecNo());
}

void TdmPrint::dsDataGetValue(const QString& VarName, QString& Value)
{
    // Records count from 0 but samples from 1. The first row is therefore stamped one second after
    // StartTime: a start at 10:00:00 prints 10:00:01. The time needs neither Device nor a column,
    // so it is answered first.
    const int Sample = dsData.RecNo() + 1;
    if (VarName == u"Time") {
        Value = FormatDateTime(QStringLiteral("hh:nn:ss"), StartTime + Sample * OneSecond);
        return;
    }
    // The cell lies where the current records of dsData and dsRow cross. Without a device, or with
    // dsRow at or past ColumnCount, it stays empty.
    const int Column = dsRow.RecNo();
    Value.clear();
    if (!Device || Column >= ColumnCount)
        return;
    if (RawMode)
        Device->GetRawCellValue(Column, Sample, Value);
    else
        Device->GetCellValue(Column, Sample, Value);
}

// Only the bit 0x80 of Mode matters: 0x81 gives [m], 0x01 gives [dbar]. The date format follows
// German instead.
void TdmPrint::SetProtocolFormats(quint8 Mode)
{
    DateFormat = German ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("yyyy-mm-dd");
    DepthUnit = (Mode & ModeMetres) ? QStringLiteral("[m]") : QStringLiteral("[dbar]");
}

// Row140 and German must be filled in before this call, as later changes do not reach the formats.
void TdmPrint::DoBeforePrint140()
{
    SetProtocolFormats(Row140.Mode);
}

void TdmPrint::DoBeforePrint155()
{
    // Both protocol kinds share DateFormat and DepthUnit, so the call made last decides them.
    SetProtocolFormats(Row155.Mode);
}
