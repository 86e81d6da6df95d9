// The CSV table of a session: RFC 4180 (fields quoted where they must be,
// CR LF line ends), UTF-8, "." decimals in the channels' own formats, an
// empty cell for a gap.

#include "export/QKCsvExport.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKTableCells.h"
#include "export/QKExportFormat.h"
#include "export/QKExportSession.h"
#include "export/QKExportStream.h"
#include "export/QKOrderedBlocks.h"
#include "report/QKRawColumns.h"

#include <QDir>
#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const CrLf = "\r\n";
const QString DegreesFormat = QStringLiteral("0.000000"); // about 0.1 m

// One value column: its channel, its number format and, raw, its word.
struct TCsvColumn
{
    const TQKDevCompMonitoring* Channel;
    TQKNumberWriter Number;
    TQKRawColumn Raw;
    QString Title;
};

void AppendField(std::string& Out, const QString& Text)
{
    const QByteArray Utf8 = Text.toUtf8();
    if (!Utf8.contains(',') && !Utf8.contains('"') && !Utf8.contains('\r') && !Utf8.contains('\n')) {
        Out.append(Utf8.constData(), size_t(Utf8.size()));
        return;
    }
    Out += '"';
    for (const char C : Utf8) {
        if (C == '"')
            Out += '"';
        Out += C;
    }
    Out += '"';
}

std::vector<TCsvColumn> Columns(const TQKDevice& Device, bool Raw)
{
    std::vector<TCsvColumn> Result;
    if (Raw) {
        for (const TQKRawColumn& R : MakeRawColumns(Device.Channels))
            Result.push_back({R.Channel, TQKNumberWriter(QString()), R, R.Title});
    } else {
        for (const TQKDevCompMonitoring* C : Device.Channels)
            Result.push_back(
                {C, TQKNumberWriter(C->FormatStr), TQKRawColumn(), C->CompName + " [" + C->CompUnit + "]"});
    }
    return Result;
}

void AppendCell(std::string& Out, const TCsvColumn& C, bool Raw, int Sample, const TQKExportStream* Stream)
{
    const TMessData* D = ExportSample(*C.Channel, Sample, Stream);
    if (!D)
        return;
    if (!Raw) {
        C.Number.Append(Out, D->Value);
    } else if (!C.Raw.MultiRange || D->Tag == C.Raw.Range) {
        const quint32 W = C.Raw.Index == 2 ? D->Raw2 : D->Raw1;
        if (C.Channel->CompType == SingleRawType)
            Out += FormatRawSingle(W).toStdString();
        else
            AppendUnsigned(Out, W);
    }
}

// The comments by the sample whose row holds them; the header comment
// (no sample of its own) on the first row.
std::map<int, QString> CommentCells(const std::vector<TQKExportComment>& Comments, int First, int Last)
{
    std::map<int, QString> Cells;
    for (const TQKExportComment& C : Comments) {
        const int Sample = C.Header ? First : C.Sample;
        if (Sample < First || Sample > Last)
            continue;
        QString& Cell = Cells[Sample];
        if (!Cell.isEmpty())
            Cell += "\r\n";
        Cell += QString::fromLatin1(C.Text);
    }
    return Cells;
}

// The table's rows; read only while they are made, so that blocks of them
// may be made on several threads at once.
class TCsvTable
{
  public:
    TCsvTable(TQKDevice& Device, bool Raw, const TQKExportStream* Stream)
        : FDevice(Device), FRaw(Raw), FColumns(Columns(Device, Raw)), FStream(Stream)
    {
    }
    bool Setup(int First, int Last, QString& Error)
    {
        FGPS = FDevice.Views().GPSPanelVisible;
        FComments = CommentCells(FStream ? FStream->Comments() : SessionComments(FDevice), First, Last);
        return FClock.Setup(FDevice.SessionStart, QString(), Error);
    }
    void AppendHead(std::string& Out) const
    {
        Out += "Time,UTC";
        for (const TCsvColumn& C : FColumns) {
            Out += ',';
            AppendField(Out, C.Title);
        }
        if (FGPS)
            Out += ",Latitude [degree_north],Longitude [degree_east],GPS UTC";
        Out += ",Comments";
        Out += CrLf;
    }
    // Rows From..To.
    void AppendRows(std::string& Out, int From, int To) const
    {
        // The clock keeps the day text it wrote last: this block's own copy.
        const TQKExportClock Clock = FClock;
        auto Comment = FComments.lower_bound(From);
        for (int S = From; S <= To; ++S) {
            const bool Marked = Comment != FComments.end() && Comment->first == S;
            AppendRow(Out, Clock, S, Marked ? &Comment->second : nullptr);
            if (Marked)
                ++Comment;
        }
    }

  private:
    void AppendRow(std::string& Out, const TQKExportClock& Clock, int S, const QString* Comment) const
    {
        Clock.AppendIso(Out, Clock.Local(S));
        Out += ',';
        Clock.AppendIso(Out, Clock.Utc(S));
        Out += 'Z';
        for (const TCsvColumn& C : FColumns) {
            Out += ',';
            AppendCell(Out, C, FRaw, S, FStream);
        }
        if (FGPS)
            AppendPosition(Out, Clock, S);
        Out += ',';
        if (Comment)
            AppendField(Out, *Comment);
        Out += CrLf;
    }
    void AppendPosition(std::string& Out, const TQKExportClock& Clock, int S) const
    {
        TQKGPSFix Fix;
        if (!FDevice.Views().GPSFixOf(S, Fix) || Fix.UTC <= 0) {
            Out += ",,,";
            return;
        }
        Out += ',';
        FDegrees.Append(Out, PositionDegrees(Fix.Latitude));
        Out += ',';
        FDegrees.Append(Out, PositionDegrees(Fix.Longitude));
        Out += ',';
        Clock.AppendIso(Out, Fix.UTC);
        Out += 'Z';
    }
    TQKDevice& FDevice;
    bool FRaw;
    std::vector<TCsvColumn> FColumns;
    const TQKExportStream* FStream;
    TQKExportClock FClock;
    TQKNumberWriter FDegrees{DegreesFormat};
    bool FGPS = false;
    std::map<int, QString> FComments;
};

} // namespace

bool WriteCsv(TQKDevice& Device, const TQKExportRange& Range, bool Raw, QIODevice& Out, QString& Error,
              TQKExportStream* Stream)
{
    int First = 0, Last = 0;
    if (!(Stream ? ResolveExportRange(Stream->Samples(), Range, First, Last, Error)
                 : ResolveExportRange(Device, Range, First, Last, Error)))
        return false;
    TCsvTable Table(Device, Raw, Stream);
    if (!Table.Setup(First, Last, Error))
        return false;
    const int Blocks = int((qint64(Last) - First) / OrderedBlockLines + 1);
    auto Append = [&](int B, std::string& Block) {
        if (B == 0)
            Table.AppendHead(Block);
        const int From = First + B * OrderedBlockLines;
        const int To = int(std::min<qint64>(Last, qint64(From) + OrderedBlockLines - 1));
        if (!Stream || Stream->WaitFor(To + 1))
            Table.AppendRows(Block, From, To);
    };
    int Written = 0;
    auto Write = [&](std::string& Block) {
        const bool Ok = WriteAllTo(Out, Block.data(), qint64(Block.size()), Error);
        Block.clear();
        if (Stream && !Stream->BlocksWritten(First, Last, ++Written))
            return false;
        return Ok;
    };
    if (WriteOrderedBlocks<std::string>(Blocks, ExportThreadCount(Device), Append, Write))
        return true;
    if (Error.isEmpty())
        Error = QStringLiteral("Not enough memory for the table.");
    return false;
}

bool WriteCsvFile(TQKDevice& Device, const TQKExportRange& Range, bool Raw, const QString& FileName,
                  QString& Error)
{
    QSaveFile F(FileName);
    QString Cause;
    // Unbuffered: each block's write says at once how much of it the disk took.
    if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Error = QStringLiteral("Cannot create file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(FileName), F.errorString());
        return false;
    }
    if (!WriteCsv(Device, Range, Raw, F, Cause) || !F.commit()) {
        F.cancelWriting();
        Error = QStringLiteral("Cannot write file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(FileName), Cause.isEmpty() ? F.errorString() : Cause);
        return false;
    }
    return true;
}
