#pragma once
// The reports half of the device object: the print operations, the values
// the report templates ask for and the text export of a session. The device
// owns it and reaches it as Reports().

#include "report/QKReportDataSource.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class TQKDevice;
class TQKDevCompMonitoring;
class TQKExportStream;
class TQKReportPreviewIntf;
class TdmPrint;

class TQKDeviceReports final : public TQKReportDataSource
{
  public:
    explicit TQKDeviceReports(TQKDevice& Device) : FDevice(Device) {}
    TQKDeviceReports(const TQKDeviceReports&) = delete;
    TQKDeviceReports& operator=(const TQKDeviceReports&) = delete;

    // The preview of the user interface (not owned); without one nothing is shown.
    TQKReportPreviewIntf* ReportPreview = nullptr;
    // The print module of a configuration or schedule report while it runs.
    TdmPrint* PrintModule = nullptr;
    // Opens an exported file in its program (the shell); may be null.
    std::function<bool(const QString& FileName)> OpenDocument;
    // The raw columns of a raw data report, alive while it runs.
    QStringList RawColumns;
    std::vector<TQKDevCompMonitoring*> RawColumnChannels;
    std::vector<quint8> RawColumnRange;
    std::vector<quint8> RawColumnIndex;

    void PrintConfiguration();
    void PrintMeasuredData();
    void PrintMeasuredRawData();
    void PrintSchedule(int RowCount);
    // A protocol report: Setup fills the module before the preview.
    void PrintProtocol(const QString& TemplateName, const std::function<void(TdmPrint&)>& Setup);
    // Stops a report preparation and closes its preview.
    void StopReports();
    // The data folder's template, or empty when it does not exist (the status area says so).
    QString ReportTemplate(const QString& Name);
    // A print module with the data folder's template loaded; null when it is missing or unreadable.
    std::unique_ptr<TdmPrint> CreatePrintModule(const QString& TemplateName);
    void BuildRawColumns();
    void FreeRawColumns();
    // What the print modules read.
    void GetReportValue(const QString& Name, int ChannelIndex, QString& Value, int CalIndex,
                        int RangeIndex) override;
    void GetColumnTitle(int Index, QString& Title) override;
    void GetRawColumnTitle(int Index, QString& Title) override;
    void GetCellValue(int Column, int Row, QString& Text) override;
    void GetRawCellValue(int Column, int Row, QString& Text) override;
    int GetRangeCount(int ChannelIndex) override;
    int GetCalCount(int ChannelIndex, int RangeIndex) override;
    void GetScheduleValue(const QString& VarName, int RecNo, QString& Value) override;
    quint16 IdentNo() const override;
    TQKReportPreviewIntf* Preview() const override { return ReportPreview; }
    // The running coefficient index of coefficient CalIndex of a range.
    static int CoefficientIndex(const TQKDevCompMonitoring& C, int RangeIndex, int CalIndex);
    // The four GPS cells of a report row: "Latitude", "Longitude", "UTC Date", "UTC Time".
    QString GPSReportCell(int GPSColumn, int Row) const;

    // Text export. False when the file could not be written (the operator is told).
    // Stream: the session as its file is replayed (QKExportStream.h), or none.
    bool ExportText(const QString& FileName, int First, bool Raw, int Last, TQKExportStream* Stream = nullptr);
    // Threads that write the table's lines while the file is written; 0 picks
    // by the machine, 1 writes them in the calling thread.
    int ExportThreads = 0;
    // The file is replaced only once the text is on the disk; false: written
    // in place, and stored by the system in its own time.
    bool ExportSync = true;
    bool ExportData(const QString& FileName);
    bool ExportRawData(const QString& FileName);
    bool ExportZoomed(const QString& FileName, bool Raw);
    // The stretch of samples a zoomed export writes (whole session outside the time graph).
    void ZoomedRange(int& First, int& Last) const;
    // The proposed name of a list export; the list is saved by the caller's dialog.
    QString ListFileProposal() const;
    // Lines, one per line, CR LF ended, 8-bit; false when it cannot be written.
    static bool SaveLinesToFile(const QStringList& Lines, const QString& FileName);
    // The schedule dialogs' list export: asks for the file through the user interface.
    std::function<QString(const QString& Folder, const QString& Proposal)> AskListFileName;
    bool SaveListToTextFile(const QStringList& Lines);

  private:
    TQKDevice& FDevice;
};
