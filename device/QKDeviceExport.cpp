// The text export of a session: preamble, calibration blocks, comments and
// the table of samples, 8-bit text with CR LF and "." decimals.

#include "QKDevice.h"

#include "comp/QKDevCompMonitoring.h"
#include "comp/QKTableCells.h"
#include "core/QKDeviceTypes.h"
#include "export/QKExportFormat.h"
#include "interfaces/QKViewFactoryIntf.h"
#include "report/QKRawColumns.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <cstring>

namespace {

constexpr double OneSecond = 1.0 / 86400.0;
constexpr size_t FlushBytes = 1 << 20;
const char* const CrLf = "\r\n";
const QString TimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
const QString CalFormat = QStringLiteral("#.######E+");

// Collects the text and writes it in large blocks.
class TExportFile
{
  public:
    explicit TExportFile(const QString& FileName) : FFile(FileName) { Buf.reserve(FlushBytes + 4096); }
    bool Open() { return FFile.open(QIODevice::WriteOnly); }
    void FlushIfFull()
    {
        if (Buf.size() >= FlushBytes)
            Flush();
    }
    void Flush()
    {
        if (FOk && !Buf.empty())
            FOk = FFile.write(Buf.data(), qint64(Buf.size())) == qint64(Buf.size());
        Buf.clear();
    }
    bool Commit()
    {
        Flush();
        if (!FOk) {
            FFile.cancelWriting();
            return false;
        }
        return FFile.commit();
    }
    QString ErrorString() const { return FFile.errorString(); }
    std::string Buf;

  private:
    QSaveFile FFile;
    bool FOk = true;
};

void Line(std::string& Out, const QString& Text)
{
    AppendText(Out, Text);
    Out += CrLf;
}

// One exported channel column: its channel, its number format and, raw, its word.
struct TColumn
{
    const TQKDevCompMonitoring* Channel;
    TQKNumberWriter Number;
    TQKRawColumn Raw;
};

// A comment mark of the table: the sample it lies on and its number.
struct TMark
{
    int Sample;
    int Number;
};

} // namespace

bool TQKDevice::ExportText(const QString& FileName, int First, bool Raw, int Last)
{
    TExportFile F(FileName);
    if (!F.Open()) {
        ReportFileMessage(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(FileName), F.ErrorString()));
        return false;
    }
    std::string& Out = F.Buf;

    // 1. preamble
    Line(Out, "Data Start: " + FormatDateTime(TimeFormat, SessionStart + First * OneSecond));
    Line(Out, "Data End: " + FormatDateTime(TimeFormat, SessionStart + Last * OneSecond));
    Line(Out, "Devicename: " + DeviceTypeRow(DeviceType).LongName + " " + DeviceName);
    Line(Out, "IdentNo.: " + QString::number(IdentNo));
    Out += CrLf;

    // 2. calibration blocks; the coefficient number runs on across the ranges
    for (const TQKDevCompMonitoring* C : Channels) {
        QString Head = C->CompName + " [" + C->CompUnit + "]";
        if (!Raw && C->FilterNo == 1)
            Head += " ( averaging = " + QString::number(C->Filter1Range) + " )";
        Line(Out, Head);
        int K = 0;
        const int Ranges = std::min<int>(C->RangeCount, TQKDevCompMonitoring::MaxRanges);
        for (int R = 0; R < Ranges; ++R) {
            QString S = "Range" + QString::number(R + 1) + ": " +
                        FormatFloatDot(C->FormatStr, C->RangeMin[size_t(R)]) + " to " +
                        FormatFloatDot(C->FormatStr, C->FullScale[size_t(R)]);
            const int Count = R < int(C->CoefCounts.size()) ? C->CoefCounts[size_t(R)] : 0;
            for (int I = 0; I < Count; ++I, ++K)
                S += "  Cal" + QString::number(K) + ": " +
                     (K < TQKDevCompMonitoring::CoefficientCount
                          ? FormatFloatDot(CalFormat, C->Coefficients[size_t(K)])
                          : QString());
            Line(Out, S);
        }
        Out += CrLf;
    }

    // 3. comments: the menu's items with the file's records in the same order;
    // a broken record ends the section with the comments before it.
    std::vector<TMark> Marks;
    const QString CommentsPath = CommentsFileName();
    QByteArray CommentsData;
    if (Comments.Count() > 0 && QFileInfo(CommentsPath).isFile() &&
        TQKCommentsFile::ReadFile(CommentsPath, CommentsData)) {
        const auto Records = TQKCommentsFile::ReadRecords(CommentsData);
        const auto& Items = Comments.Items();
        const size_t N = std::min(Records.size(), Items.size());
        for (size_t I = 0; I < N; ++I) {
            const int Number = int(I) + 1; // the menu index - 1
            if (Items[I].CommentKind == ckHeader) {
                Out += "Header Comment\r\n\r\n";
            } else if (Items[I].SampleIndex >= First && Items[I].SampleIndex <= Last) {
                Line(Out, "Comment No.: " + QString::number(Number));
                Out += CrLf;
                Marks.push_back({Items[I].SampleIndex, Number});
            } else {
                continue;
            }
            Out.append(Records[I].Text.constData(), size_t(Records[I].Text.size()));
            Out += "\r\n\r\n";
        }
    }
    // The menu keeps the comments in time order, so the marks come by sample.

    // 4. the table
    std::vector<TColumn> Columns;
    if (Raw) {
        for (const TQKRawColumn& R : MakeRawColumns(Channels))
            Columns.push_back({R.Channel, TQKNumberWriter(QString()), R});
    } else {
        for (const TQKDevCompMonitoring* C : Channels)
            Columns.push_back({C, TQKNumberWriter(C->FormatStr), TQKRawColumn()});
    }
    const bool WithGPS = GPSPanelVisible;
    Out += "Time [hh:mm:ss]\t";
    for (const TColumn& C : Columns) {
        AppendText(Out, Raw ? C.Raw.Title : C.Channel->CompName + " [" + C.Channel->CompUnit + "]");
        Out += '\t';
    }
    if (WithGPS)
        Out += "Latitude\tLongitude\tUTC\t";
    Out += "Comments  [Index]\r\n";

    size_t NextMark = 0;
    for (int S = std::max(First, 1); S <= Last; ++S) {
        AppendTimeOfDay(Out, SessionStart + S * OneSecond);
        Out += '\t';
        for (const TColumn& C : Columns) {
            const TQKMessDataList& V = C.Channel->Values;
            // A gap, or a sample the channel does not hold, is an empty cell.
            if (S < V.Count() && !V[S].Gap) {
                const TMessData& D = V[S];
                if (!Raw) {
                    C.Number.Append(Out, D.Value);
                } else if (!C.Raw.MultiRange || D.Tag == C.Raw.Range) {
                    const quint32 W = C.Raw.Index == 2 ? D.Raw2 : D.Raw1;
                    if (C.Channel->CompType == SingleRawType) {
                        AppendText(Out, FormatRawSingle(W));
                    } else {
                        AppendUnsigned(Out, W);
                    }
                }
            }
            Out += '\t';
        }
        if (WithGPS) {
            TQKGPSFix Fix;
            if (GPSFixOf(S, Fix) && Fix.UTC > 0) {
                AppendText(Out, PositionToStr(Fix.Latitude));
                Out += '\t';
                AppendText(Out, PositionToStr(Fix.Longitude));
                Out += '\t';
                AppendText(Out, FormatDateTime(TimeFormat, Fix.UTC));
                Out += '\t';
            } else {
                Out += "\t\t\t";
            }
        }
        // One comment number per line: comments that share a sample are
        // marked on the lines that follow, so that each keeps its number.
        if (NextMark < Marks.size() && Marks[NextMark].Sample <= S) {
            AppendUnsigned(Out, quint32(Marks[NextMark].Number));
            ++NextMark;
        }
        Out += CrLf;
        F.FlushIfFull();
    }
    if (!F.Commit()) {
        ReportFileMessage(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(FileName), F.ErrorString()));
        return false;
    }
    if (OpenDocument)
        OpenDocument(FileName);
    return true;
}

bool TQKDevice::ExportData(const QString& FileName)
{
    return ExportText(FileName, 1, false, SampleCount);
}

bool TQKDevice::ExportRawData(const QString& FileName)
{
    return ExportText(FileName, 1, true, SampleCount);
}

void TQKDevice::ZoomedRange(int& First, int& Last) const
{
    First = 1;
    Last = SampleCount;
    if (View == 0 && GraphChart) {
        const double Min = GraphChart->BottomMin(), Max = GraphChart->BottomMax();
        if (Min > SessionStart)
            First = int(std::llround(std::clamp((Min - SessionStart) * 86400.0, 0.0, 2e9)));
        if (SessionStart + SampleCount * OneSecond > Max)
            Last = int(std::llround(std::clamp((Max - SessionStart) * 86400.0, 0.0, 2e9)));
    }
    // Never the sentinel row, never a start after the end.
    First = std::clamp(First, 1, std::max(SampleCount, 1));
    Last = std::min(Last, SampleCount);
    if (SampleCount > 0)
        Last = std::max(Last, First);
}

bool TQKDevice::ExportZoomed(const QString& FileName, bool Raw)
{
    int First = 1, Last = 0;
    ZoomedRange(First, Last);
    return ExportText(FileName, First, Raw, Last);
}

QString TQKDevice::ListFileProposal() const
{
    if (!LogFileName.isEmpty())
        return LogFileName + ".txt";
    return DeviceName + "_" + QString::number(IdentNo) + "_" +
           FormatDateTime(QStringLiteral("yyyy-mm-dd_hh-nn-ss"), NowDateTime()) + ".txt";
}

bool TQKDevice::SaveLinesToFile(const QStringList& Lines, const QString& FileName)
{
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    std::string Out;
    for (const QString& L : Lines)
        Line(Out, L);
    if (F.write(Out.data(), qint64(Out.size())) != qint64(Out.size())) {
        F.cancelWriting();
        return false;
    }
    return F.commit();
}

bool TQKDevice::SaveListToTextFile(const QStringList& Lines)
{
    if (!AskListFileName)
        return false;
    const QString FileName = AskListFileName(LogFolder, ListFileProposal());
    if (FileName.isEmpty())
        return false;
    if (SaveLinesToFile(Lines, FileName))
        return true;
    ReportFileMessage(QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(FileName)));
    return false;
}
