// The text export of a session: preamble, calibration blocks, comments and
// the table of samples, 8-bit text with CR LF and "." decimals.

#include "QKDeviceReports.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"

#include "comp/QKDevCompMonitoring.h"
#include "comp/QKTableCells.h"
#include "core/QKDeviceTypes.h"
#include "export/QKExportFormat.h"
#include "export/QKExportSession.h"
#include "export/QKExportStream.h"
#include "export/QKOrderedBlocks.h"
#include "interfaces/QKViewFactoryIntf.h"
#include "report/QKRawColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>

namespace {

constexpr double OneSecond = 1.0 / 86400.0;
constexpr size_t FlushBytes = 1 << 20;
const char* const CrLf = "\r\n";
const QString TimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
const QString CalFormat = QStringLiteral("#.######E+");

// Collects the text and writes it in large blocks. Synced: the file is
// replaced whole once on the disk; else written in place, for a caller that
// replaces it itself.
class TExportFile
{
  public:
    TExportFile(const QString& FileName, bool Sync)
    {
        if (Sync) {
            auto Saved = std::make_unique<QSaveFile>(FileName);
            FSaved = Saved.get();
            FFile = std::move(Saved);
        } else {
            FFile = std::make_unique<QFile>(FileName);
        }
        Buf.reserve(FlushBytes + 4096);
    }
    // Unbuffered: a write the disk does not take in full is told, not dropped.
    bool Open() { return FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    void Flush()
    {
        Write(Buf);
        Buf.clear();
    }
    void Write(const std::string& Text) { Write(Text.data(), Text.size()); }
    void Write(const char* Data, size_t Size)
    {
        if (!FOk || Size == 0)
            return;
        FOk = WriteAllTo(*FFile, Data, qint64(Size), FError);
        FWritten += qint64(Size);
        // The disk starts on what is written while the rest is made, so the
        // commit's sync waits only for the last of it. A hint: where the
        // system does not take it, the commit syncs it all.
        if (FSaved && FOk && FWritten - FStarted >= qint64(FlushBytes)) {
            const int Fd = FFile->handle();
            if (Fd >= 0)
                ::sync_file_range(Fd, FStarted, FWritten - FStarted, SYNC_FILE_RANGE_WRITE);
            FStarted = FWritten;
        }
    }
    bool Ok() const { return FOk; }
    void Fail() { FOk = false; }
    bool Commit()
    {
        Flush();
        if (!FSaved) {
            FFile->close();
            return FOk;
        }
        if (!FOk) {
            FSaved->cancelWriting();
            return false;
        }
        return FSaved->commit();
    }
    QString ErrorString() const { return FError.isEmpty() ? FFile->errorString() : FError; }
    std::string Buf;

  private:
    std::unique_ptr<QFileDevice> FFile;
    QSaveFile* FSaved = nullptr; // FFile when synced
    bool FOk = true;
    QString FError;                    // of the write that failed
    qint64 FWritten = 0, FStarted = 0; // bytes written; those the disk was asked to take
};

// Text made through a cursor: room for a whole line is made at once and its
// fields are written without a check or a call each.
class TTextBlock
{
  public:
    // The end of the text, with at least N bytes of room after it.
    char* Room(size_t N)
    {
        if (FCapacity - FSize < N) {
            const size_t Capacity = std::max(FSize + N, 2 * FCapacity);
            std::unique_ptr<char[]> Data(new char[Capacity]);
            if (FSize > 0)
                std::memcpy(Data.get(), FData.get(), FSize);
            FData = std::move(Data);
            FCapacity = Capacity;
        }
        return FData.get() + FSize;
    }
    // The text now ends at End, inside the room made last.
    void SetEnd(const char* End) { FSize = size_t(End - FData.get()); }
    // Text at End, with N bytes of room after it.
    char* Put(char* End, const std::string& Text, size_t N)
    {
        SetEnd(End);
        char* At = Room(Text.size() + N);
        std::memcpy(At, Text.data(), Text.size());
        return At + Text.size();
    }
    const char* Data() const { return FData.get(); }
    size_t Size() const { return FSize; }
    void Clear() { FSize = 0; }

  private:
    std::unique_ptr<char[]> FData;
    size_t FSize = 0, FCapacity = 0;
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

// What the table's lines are made of; read only while they are written.
struct TTable
{
    std::vector<TColumn> Columns;
    bool Raw = false;
    TDateTime Start = 0;
    // The GPS cells of a sample, empty when it has none; null without the GPS columns.
    std::function<void(std::string& Out, int Sample)> GPSCells;
    // Each comment number and the line it is written on, by line.
    std::vector<TMark> MarkLines;
    // The most a line takes that has no cell written the slow way.
    size_t LineRoom = 0;
    // The session while its file is replayed, or none.
    TQKExportStream* Stream = nullptr;
};

// Lines From..To of the table.
void AppendLines(TTextBlock& Out, const TTable& T, int From, int To)
{
    auto Mark = std::lower_bound(T.MarkLines.begin(), T.MarkLines.end(), From,
                                 [](const TMark& M, int Line) { return M.Sample < Line; });
    std::string Cell; // a cell of a length known only once written
    // Each column's samples in the runs the list keeps them in.
    struct TRun
    {
        const TMessData* At = nullptr;
        int Left = 0;
    };
    std::vector<TRun> Runs(T.Columns.size());
    for (int S = From; S <= To; ++S) {
        char* P = Out.Room(T.LineRoom);
        P = WriteTimeOfDay(P, T.Start + S * OneSecond);
        *P++ = '\t';
        for (size_t I = 0; I < T.Columns.size(); ++I) {
            const TColumn& C = T.Columns[I];
            const TQKMessDataList& V = C.Channel->Values;
            const TMessData* Sample = nullptr;
            // A streamed session's lists hold every sample; their counts change meanwhile.
            if (T.Stream || S < V.Count()) {
                TRun& R = Runs[I];
                if (R.Left == 0) {
                    if (T.Stream) {
                        R.At = &V.Record(S);
                        R.Left = TQKMessDataList::ChunkRunFrom(S);
                    } else {
                        R.At = V.Run(S, R.Left);
                    }
                }
                Sample = R.At++;
                --R.Left;
            }
            // A gap, or a sample the channel does not hold, is an empty cell.
            if (Sample && !Sample->Gap) {
                const TMessData& D = *Sample;
                if (!T.Raw) {
                    if (char* End = C.Number.Write(P, D.Value)) {
                        P = End;
                    } else {
                        Cell.clear();
                        C.Number.Append(Cell, D.Value);
                        P = Out.Put(P, Cell, T.LineRoom);
                    }
                } else if (!C.Raw.MultiRange || D.Tag == C.Raw.Range) {
                    const quint32 W = C.Raw.Index == 2 ? D.Raw2 : D.Raw1;
                    if (C.Channel->CompType == SingleRawType) {
                        Cell.clear();
                        AppendText(Cell, FormatRawSingle(W));
                        P = Out.Put(P, Cell, T.LineRoom);
                    } else {
                        P = WriteUnsigned(P, W);
                    }
                }
            }
            *P++ = '\t';
        }
        if (T.GPSCells) {
            Cell.clear();
            T.GPSCells(Cell, S);
            P = Out.Put(P, Cell, T.LineRoom);
        }
        if (Mark != T.MarkLines.end() && Mark->Sample == S) {
            P = WriteUnsigned(P, quint32(Mark->Number));
            ++Mark;
        }
        *P++ = '\r';
        *P++ = '\n';
        Out.SetEnd(P);
    }
}

// The lines First..Last written to F in blocks, made on Threads threads.
void WriteLines(TExportFile& F, const TTable& T, int First, int Last, int Threads)
{
    constexpr int BlockLines = OrderedBlockLines;
    const int Blocks = Last >= First ? int((qint64(Last) - First) / BlockLines + 1) : 0;
    // Room for a block's usual lines from the start: a block growing in
    // several threads at once costs them more in the system than the text.
    const size_t BlockRoom = size_t(BlockLines) * (12 + 16 * T.Columns.size());
    F.Flush();
    auto Append = [&](int B, TTextBlock& Out) {
        Out.Room(BlockRoom);
        const int From = First + B * BlockLines;
        const int To = int(std::min<qint64>(Last, qint64(From) + BlockLines - 1));
        if (!T.Stream || T.Stream->WaitFor(To + 1))
            AppendLines(Out, T, From, To);
    };
    int Written = 0;
    auto Write = [&](TTextBlock& Text) {
        F.Write(Text.Data(), Text.Size());
        Text.Clear();
        if (T.Stream && !T.Stream->BlocksWritten(First, Last, ++Written))
            return false;
        return F.Ok();
    };
    if (!WriteOrderedBlocks<TTextBlock>(Blocks, Threads, Append, Write))
        F.Fail();
}

} // namespace

bool TQKDeviceReports::ExportText(const QString& FileName, int First, bool Raw, int Last, TQKExportStream* Stream)
{
    TExportFile F(FileName, ExportSync);
    if (!F.Open()) {
        FDevice.ReportFileMessage(QStringLiteral("Cannot create file \"%1\". %2")
                                      .arg(QDir::toNativeSeparators(FileName), F.ErrorString()));
        return false;
    }
    std::string& Out = F.Buf;

    // 1. preamble
    Line(Out, "Data Start: " + FormatDateTime(TimeFormat, FDevice.SessionStart + First * OneSecond));
    Line(Out, "Data End: " + FormatDateTime(TimeFormat, FDevice.SessionStart + Last * OneSecond));
    Line(Out, "Devicename: " + DeviceTypeRow(FDevice.DeviceType).LongName + " " + FDevice.DeviceName);
    Line(Out, "IdentNo.: " + QString::number(FDevice.IdentNo));
    Out += CrLf;

    // 2. calibration blocks; the coefficient number runs on across the ranges
    for (const TQKDevCompMonitoring* C : FDevice.Channels) {
        QString Head = C->CompName + " [" + C->CompUnit + "]";
        if (!Raw && C->Averaging())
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
    for (const TQKExportComment& C : Stream ? Stream->Comments() : SessionComments(FDevice)) {
        if (C.Header) {
            Out += "Header Comment\r\n\r\n";
        } else if (C.Sample >= First && C.Sample <= Last) {
            Line(Out, "Comment No.: " + QString::number(C.Number));
            Out += CrLf;
            Marks.push_back({C.Sample, C.Number});
        } else {
            continue;
        }
        Out.append(C.Text.constData(), size_t(C.Text.size()));
        Out += "\r\n\r\n";
    }
    // The menu keeps the comments in time order, so the marks come by sample.

    // 4. the table
    TTable T;
    T.Stream = Stream;
    T.Raw = Raw;
    T.Start = FDevice.SessionStart;
    if (Raw) {
        for (const TQKRawColumn& R : MakeRawColumns(FDevice.Channels))
            T.Columns.push_back({R.Channel, TQKNumberWriter(QString()), R});
    } else {
        for (const TQKDevCompMonitoring* C : FDevice.Channels)
            T.Columns.push_back({C, TQKNumberWriter(C->FormatStr), TQKRawColumn()});
    }
    // the time, the cells with their tabs, a comment number, CR LF
    T.LineRoom = 9 + 10 + 2;
    for (const TColumn& C : T.Columns)
        T.LineRoom += C.Number.MaxLength() + 1;
    const bool WithGPS = FDevice.Views().GPSPanelVisible;
    Out += "Time [hh:mm:ss]\t";
    for (const TColumn& C : T.Columns) {
        AppendText(Out, Raw ? C.Raw.Title : C.Channel->CompName + " [" + C.Channel->CompUnit + "]");
        Out += '\t';
    }
    if (WithGPS)
        Out += "Latitude\tLongitude\tUTC\t";
    Out += "Comments  [Index]\r\n";

    const int FirstLine = std::max(First, 1);
    // One comment number per line: comments that share a sample are
    // marked on the lines that follow, so that each keeps its number.
    int Line = FirstLine - 1;
    for (const TMark& M : Marks) {
        Line = std::max(M.Sample, Line + 1);
        if (Line > Last)
            break;
        T.MarkLines.push_back({Line, M.Number});
    }
    if (WithGPS) {
        T.GPSCells = [this](std::string& Cells, int S) {
            TQKGPSFix Fix;
            if (FDevice.Views().GPSFixOf(S, Fix) && Fix.UTC > 0) {
                AppendText(Cells, PositionToStr(Fix.Latitude));
                Cells += '\t';
                AppendText(Cells, PositionToStr(Fix.Longitude));
                Cells += '\t';
                AppendText(Cells, FormatDateTime(TimeFormat, Fix.UTC));
                Cells += '\t';
            } else {
                Cells += "\t\t\t";
            }
        };
    }
    WriteLines(F, T, FirstLine, Last, ExportThreadCount(FDevice));
    if (!F.Commit()) {
        FDevice.ReportFileMessage(QStringLiteral("Cannot write file \"%1\". %2")
                                      .arg(QDir::toNativeSeparators(FileName), F.ErrorString()));
        return false;
    }
    if (OpenDocument)
        OpenDocument(FileName);
    return true;
}

bool TQKDeviceReports::ExportData(const QString& FileName)
{
    return ExportText(FileName, 1, false, FDevice.SampleCount);
}

bool TQKDeviceReports::ExportRawData(const QString& FileName)
{
    return ExportText(FileName, 1, true, FDevice.SampleCount);
}

void TQKDeviceReports::ZoomedRange(int& First, int& Last) const
{
    First = 1;
    Last = FDevice.SampleCount;
    if (FDevice.Views().View == 0 && FDevice.Views().GraphChart) {
        const double Min = FDevice.Views().GraphChart->BottomMin(), Max = FDevice.Views().GraphChart->BottomMax();
        if (Min > FDevice.SessionStart)
            First = int(std::llround(std::clamp((Min - FDevice.SessionStart) * 86400.0, 0.0, 2e9)));
        if (FDevice.SessionStart + FDevice.SampleCount * OneSecond > Max)
            Last = int(std::llround(std::clamp((Max - FDevice.SessionStart) * 86400.0, 0.0, 2e9)));
    }
    // Never the sentinel row, never a start after the end.
    First = std::clamp(First, 1, std::max(FDevice.SampleCount, 1));
    Last = std::min(Last, FDevice.SampleCount);
    if (FDevice.SampleCount > 0)
        Last = std::max(Last, First);
}

bool TQKDeviceReports::ExportZoomed(const QString& FileName, bool Raw)
{
    int First = 1, Last = 0;
    ZoomedRange(First, Last);
    return ExportText(FileName, First, Raw, Last);
}

QString TQKDeviceReports::ListFileProposal() const
{
    if (!FDevice.LogFileName.isEmpty())
        return FDevice.LogFileName + ".txt";
    return FDevice.DeviceName + "_" + QString::number(FDevice.IdentNo) + "_" +
           FormatDateTime(QStringLiteral("yyyy-mm-dd_hh-nn-ss"), NowDateTime()) + ".txt";
}

bool TQKDeviceReports::SaveLinesToFile(const QStringList& Lines, const QString& FileName)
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

bool TQKDeviceReports::SaveListToTextFile(const QStringList& Lines)
{
    if (!AskListFileName)
        return false;
    const QString FileName = AskListFileName(FDevice.LogFolder, ListFileProposal());
    if (FileName.isEmpty())
        return false;
    if (SaveLinesToFile(Lines, FileName))
        return true;
    FDevice.ReportFileMessage(
        QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(FileName)));
    return false;
}
