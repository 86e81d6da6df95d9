// The device's print operations and the values its reports ask for.

#include "QKDeviceReports.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"

#include "comp/QKDevCompMonitoring.h"
#include "comp/QKTableCells.h"
#include "core/QKDeviceTypes.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKForm.h"
#include "interfaces/QKReportPreviewIntf.h"
#include "interfaces/QKScheduleDataIntf.h"
#include "report/QKRawColumns.h"
#include "report/QKdmPrint.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace {

constexpr double OneSecond = 1.0 / 86400.0;
constexpr int GPSReportColumns = 4;
const QString CalFormat = QStringLiteral("#.######E+");
const QString TitleTimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");

QString ChannelTitle(const TQKDevCompMonitoring& C)
{
    return C.CompName + " [" + C.CompUnit + "]";
}

// Keeps the module in the reports' field while it runs.
class TModuleInUse
{
  public:
    TModuleInUse(TQKDeviceReports& R, TdmPrint& M) : FReports(R) { R.PrintModule = &M; }
    ~TModuleInUse() { FReports.PrintModule = nullptr; }

  private:
    TQKDeviceReports& FReports;
};

} // namespace

// ---------------- print operations ----------------

QString TQKDeviceReports::ReportTemplate(const QString& Name)
{
    const QString Path = QDir(FDevice.DataFolder).filePath(Name);
    if (QFileInfo(Path).isFile())
        return Path;
    // Nothing is printed; the status area says what is missing.
    if (FDevice.InfoPanel)
        FDevice.InfoPanel->SetText(QStringLiteral("Report template not found: ") + Path);
    FDevice.DebugLog(QStringLiteral("report template not found: ") + Path);
    return QString();
}

std::unique_ptr<TdmPrint> TQKDeviceReports::CreatePrintModule(const QString& TemplateName)
{
    const QString Path = ReportTemplate(TemplateName);
    if (Path.isEmpty())
        return nullptr;
    auto M = std::make_unique<TdmPrint>();
    M->Device = this;
    if (!M->LoadFromFile(Path)) {
        FDevice.ReportFileMessage(QStringLiteral("The report template cannot be read: ") +
                                  M->Report.LastError());
        return nullptr;
    }
    return M;
}

void TQKDeviceReports::PrintConfiguration()
{
    const auto M = CreatePrintModule(QStringLiteral("CS.fr3"));
    if (!M)
        return;
    M->dsComponent.RangeEndCount = int(FDevice.Channels.size());
    TModuleInUse InUse(*this, *M);
    M->PrintData();
}

void TQKDeviceReports::PrintMeasuredData()
{
    const auto M = CreatePrintModule(QStringLiteral("D.fr3"));
    if (!M)
        return;
    M->RowCount = FDevice.SampleCount;
    M->StartTime = FDevice.SessionStart;
    M->ColumnCount = int(FDevice.Channels.size()) + (FDevice.Views().GPSPanelVisible ? GPSReportColumns : 0);
    M->PrintData();
}

void TQKDeviceReports::PrintMeasuredRawData()
{
    const auto M = CreatePrintModule(QStringLiteral("D.fr3"));
    if (!M)
        return;
    BuildRawColumns();
    M->RowCount = FDevice.SampleCount;
    M->StartTime = FDevice.SessionStart;
    M->ColumnCount = int(RawColumns.size()) + (FDevice.Views().GPSPanelVisible ? GPSReportColumns : 0);
    M->PrintRawData();
    FreeRawColumns();
}

void TQKDeviceReports::PrintSchedule(int RowCount)
{
    const auto M = CreatePrintModule(QStringLiteral("SC.fr3"));
    if (!M)
        return;
    M->dsScheduleData.RangeEndCount = std::max(0, RowCount);
    TModuleInUse InUse(*this, *M);
    M->PrintData();
}

void TQKDeviceReports::PrintProtocol(const QString& TemplateName, const std::function<void(TdmPrint&)>& Setup)
{
    const auto M = CreatePrintModule(TemplateName);
    if (!M)
        return;
    Setup(*M);
    TModuleInUse InUse(*this, *M);
    M->PrintData();
}

void TQKDeviceReports::StopReports()
{
    if (!PrintModule)
        return;
    PrintModule->Report.Terminate();
    if (ReportPreview)
        ReportPreview->ClosePreview();
}

// ---------------- raw columns ----------------

void TQKDeviceReports::BuildRawColumns()
{
    FreeRawColumns();
    for (const TQKRawColumn& R : MakeRawColumns(FDevice.Channels)) {
        RawColumns << R.Title;
        RawColumnChannels.push_back(R.Channel);
        RawColumnRange.push_back(R.Range);
        RawColumnIndex.push_back(R.Index);
    }
}

void TQKDeviceReports::FreeRawColumns()
{
    RawColumns.clear();
    RawColumnChannels.clear();
    RawColumnRange.clear();
    RawColumnIndex.clear();
}

// ---------------- values ----------------

quint16 TQKDeviceReports::IdentNo() const
{
    return FDevice.IdentNo;
}

int TQKDeviceReports::CoefficientIndex(const TQKDevCompMonitoring& C, int RangeIndex, int CalIndex)
{
    int Index = CalIndex;
    for (int R = 0; R < RangeIndex && R < int(C.CoefCounts.size()); ++R)
        Index += C.CoefCounts[size_t(R)];
    return Index;
}

void TQKDeviceReports::GetReportValue(const QString& Name, int ChannelIndex, QString& Value, int CalIndex,
                                      int RangeIndex)
{
    if (Name == u"DataTitle1") {
        Value = DeviceTypeRow(FDevice.DeviceType).LongName + " " + FDevice.DeviceName +
                " IdentNo.: " + QString::number(FDevice.IdentNo);
        return;
    }
    if (Name == u"DataTitle2") {
        Value = "Start: " + FormatDateTime(TitleTimeFormat, FDevice.SessionStart + OneSecond) + "     End: " +
                FormatDateTime(TitleTimeFormat, FDevice.SessionStart + FDevice.SampleCount * OneSecond);
        return;
    }
    if (ChannelIndex < 0 || ChannelIndex >= int(FDevice.Channels.size()))
        return;
    const TQKDevCompMonitoring& C = *FDevice.Channels[size_t(ChannelIndex)];
    if (Name == u"CompName") {
        Value = ChannelTitle(C);
    } else if (Name == u"Range") {
        if (RangeIndex < 0 || RangeIndex >= TQKDevCompMonitoring::MaxRanges)
            return;
        Value = "Range " + QString::number(RangeIndex + 1) + ": " +
                FormatFloatDot(C.FormatStr, C.RangeMin[size_t(RangeIndex)]) + " to " +
                FormatFloatDot(C.FormatStr, C.FullScale[size_t(RangeIndex)]);
    } else if (Name == u"CalName" || Name == u"Cal") {
        const int K = CoefficientIndex(C, RangeIndex, CalIndex);
        if (Name == u"CalName")
            Value = "cal" + QString::number(K) + ":";
        else if (K >= 0 && K < TQKDevCompMonitoring::CoefficientCount)
            Value = FormatFloatDot(CalFormat, C.Coefficients[size_t(K)]);
    }
}

void TQKDeviceReports::GetColumnTitle(int Index, QString& Title)
{
    static const char* const GPSTitles[GPSReportColumns] = {"Latitude", "Longitude", "UTC Date", "UTC Time"};
    const int N = int(FDevice.Channels.size());
    if (Index >= 0 && Index < N)
        Title = ChannelTitle(*FDevice.Channels[size_t(Index)]);
    else if (Index >= N && Index < N + GPSReportColumns)
        Title = QLatin1String(GPSTitles[Index - N]);
}

void TQKDeviceReports::GetRawColumnTitle(int Index, QString& Title)
{
    static const char* const GPSTitles[GPSReportColumns] = {"Latitude", "Longitude", "UTC Date", "UTC Time"};
    const int N = int(RawColumns.size());
    if (Index >= 0 && Index < N)
        Title = RawColumns[Index];
    else if (Index >= N && Index < N + GPSReportColumns)
        Title = QLatin1String(GPSTitles[Index - N]);
}

QString TQKDeviceReports::GPSReportCell(int GPSColumn, int Row) const
{
    TQKGPSFix Fix;
    if (Row < 1 || !FDevice.Views().GPSFixOf(Row, Fix) || !(Fix.UTC > 0))
        return QString();
    switch (GPSColumn) {
    case 0:
        return PositionToStr(Fix.Latitude);
    case 1:
        return PositionToStr(Fix.Longitude);
    case 2:
        return FormatDateTime(QStringLiteral("yyyy-mm-dd"), Fix.UTC);
    case 3:
        return FormatDateTime(QStringLiteral("hh:nn:ss"), Fix.UTC);
    default:
        return QString();
    }
}

void TQKDeviceReports::GetCellValue(int Column, int Row, QString& Text)
{
    const int N = int(FDevice.Channels.size());
    if (Column >= 0 && Column < N)
        Text = FDevice.Channels[size_t(Column)]->FormatValue(Row); // empty for a gap
    else if (Column >= N)
        Text = GPSReportCell(Column - N, Row);
}

void TQKDeviceReports::GetRawCellValue(int Column, int Row, QString& Text)
{
    const int N = int(RawColumns.size());
    if (Column >= N) {
        Text = GPSReportCell(Column - N, Row);
        return;
    }
    Text.clear();
    if (Column < 0 || size_t(Column) >= RawColumnChannels.size())
        return;
    const TQKDevCompMonitoring& C = *RawColumnChannels[size_t(Column)];
    if (Row < 1 || Row >= C.Values.Count())
        return;
    const TMessData& D = C.Values[Row];
    if (D.Gap || D.Tag != RawColumnRange[size_t(Column)])
        return;
    const quint32 Raw = RawColumnIndex[size_t(Column)] == 2 ? D.Raw2 : D.Raw1;
    if (C.CompType == SingleRawType) {
        Text = FormatRawSingle(Raw);
    } else {
        Text = QString::number(Raw);
    }
}

int TQKDeviceReports::GetRangeCount(int ChannelIndex)
{
    if (ChannelIndex < 0 || ChannelIndex >= int(FDevice.Channels.size()))
        return 0;
    return FDevice.Channels[size_t(ChannelIndex)]->RangeCount;
}

int TQKDeviceReports::GetCalCount(int ChannelIndex, int RangeIndex)
{
    if (ChannelIndex < 0 || ChannelIndex >= int(FDevice.Channels.size()))
        return 0;
    const TQKDevCompMonitoring& C = *FDevice.Channels[size_t(ChannelIndex)];
    return RangeIndex >= 0 && RangeIndex < int(C.CoefCounts.size()) ? C.CoefCounts[size_t(RangeIndex)] : 0;
}

void TQKDeviceReports::GetScheduleValue(const QString& VarName, int RecNo, QString& Value)
{
    if (!FDevice.SelectedComponent || !FDevice.SelectedComponent->ControllingForm)
        return;
    if (auto* Source = dynamic_cast<TQKScheduleDataIntf*>(FDevice.SelectedComponent->ControllingForm))
        Source->GetScheduleData(VarName, RecNo, Value);
}
