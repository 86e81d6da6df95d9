// The NetCDF-4 file of a session, following CF-1.8 and ACDD-1.3: a UTC time
// axis, one compressed variable per channel, the GPS track, the comments on
// their own axis and the instrument and calibration as attributes. The file
// is written beside its target and takes its name only when complete.

#include "export/QKNetCdfExport.h"

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKTableCells.h"
#include "core/QKDeviceTypes.h"
#include "export/QKCfNames.h"
#include "export/QKExportSession.h"
#include "export/QKExportStream.h"
#include "files/QKLogReader.h"
#include "report/QKRawColumns.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netcdf.h>
#include <vector>

namespace {

// WriteValues steps along time by this same number from 0, so each put fills whole chunks, the
// last one apart. Were the two to differ, a chunk would be filled over several puts and would
// depend on the small chunk cache set in Var.
constexpr size_t ChunkSamples = 65536; // along time: 512 KB of doubles
constexpr int DeflateLevel = 4;
constexpr double FillDouble = NC_FILL_DOUBLE;
constexpr unsigned FillRaw = NC_FILL_UINT;
const QString UtcFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");

QString IsoUtc(TDateTime DT)
{
    return FormatDateTime(QStringLiteral("yyyy-mm-dd'T'hh:nn:ss'Z'"), DT);
}

// The netCDF calls of one file; the first failure is kept and every later
// call is skipped.
class TNcFile
{
  public:
    // Only a file that was never closed is still open here: Close clears FId before it does
    // anything else, so a handle is not given back twice.
    ~TNcFile()
    {
        if (FId >= 0)
            nc_abort(FId);
    }
    bool Create(const QString& Path)
    {
        int Id = -1;
        // The id goes through a local variable, so FId stays -1 when the creation fails and
        // neither Close nor the destructor touches a file that was not opened.
        if (!Check(nc_create(QFile::encodeName(Path).constData(), NC_NETCDF4 | NC_CLOBBER, &Id)))
            return false;
        FId = Id;
        return true;
    }
    // A file that failed is dropped, not closed: closing would flush into it again.
    bool Close()
    {
        const int Id = FId;
        FId = -1;
        if (Id < 0)
            return false;
        if (!Ok()) {
            nc_abort(Id);
            return false;
        }
        return Check(nc_close(Id));
    }
    bool Ok() const { return FStatus == NC_NOERR; }
    QString Error() const { return QString::fromUtf8(nc_strerror(FStatus)); }
    // The result speaks for the whole file so far, not for Status alone: after one failure it
    // stays false even when the call just made succeeded, and Error keeps naming the first cause.
    bool Check(int Status)
    {
        if (FStatus == NC_NOERR)
            FStatus = Status;
        return FStatus == NC_NOERR;
    }
    int Dim(const char* Name, size_t Length)
    {
        int Id = -1;
        if (Ok())
            Check(nc_def_dim(FId, Name, Length, &Id));
        return Id;
    }
    // A variable on Dim (none: a scalar), compressed and chunked when on an axis.
    int Var(const QString& Name, nc_type Type, int Dim, size_t Length)
    {
        int Id = -1;
        if (!Ok())
            return Id;
        Check(nc_def_var(FId, Name.toUtf8().constData(), Type, Dim >= 0 ? 1 : 0, &Dim, &Id));
        // Scalars, strings and variables given Length 0, as those on the comment axis are, keep
        // the library's default layout. A session shorter than a chunk gets a chunk of its own
        // length, since a chunk may not exceed a fixed dimension.
        if (Dim >= 0 && Length > 0 && Type != NC_STRING) {
            size_t Chunk = std::min(Length, ChunkSamples);
            Check(nc_def_var_chunking(FId, Id, NC_CHUNKED, &Chunk));
            // The two ones switch on the byte shuffle and the compression. Shuffling puts bytes of
            // equal significance side by side, which helps slowly changing measurements to shrink.
            Check(nc_def_var_deflate(FId, Id, 1, 1, DeflateLevel));
            // Each chunk is written once, in turn: a cache of two is enough,
            // and memory stays the same whatever the session's length.
            Check(nc_set_var_chunk_cache(FId, Id, 2 * Chunk * 8, 7, 1.0f));
        }
        return Id;
    }
    void Text(int Var, const char* Name, const QString& Value)
    {
        const QByteArray U = Value.toUtf8();
        if (Ok())
            Check(nc_put_att_text(FId, Var, Name, size_t(U.size()), U.constData()));
    }
    void Doubles(int Var, const char* Name, const std::vector<double>& Values)
    {
        if (Ok() && !Values.empty())
            Check(nc_put_att_double(FId, Var, Name, NC_DOUBLE, Values.size(), Values.data()));
    }
    void Floats(int Var, const char* Name, const std::vector<float>& Values)
    {
        if (Ok() && !Values.empty())
            Check(nc_put_att_float(FId, Var, Name, NC_FLOAT, Values.size(), Values.data()));
    }
    void Ints(int Var, const char* Name, const std::vector<int>& Values)
    {
        if (Ok() && !Values.empty())
            Check(nc_put_att_int(FId, Var, Name, NC_INT, Values.size(), Values.data()));
    }
    // The library wants a fill value of the variable's own type, so this one suits only NC_DOUBLE
    // variables and FillWord only NC_UINT ones. It must be set before the variable's first values
    // are written.
    void Fill(int Var, double Value) { Doubles(Var, "_FillValue", {Value}); }
    void FillWord(int Var)
    {
        const unsigned Value = FillRaw;
        if (Ok())
            Check(nc_put_att_uint(FId, Var, "_FillValue", NC_UINT, 1, &Value));
    }
    void Put(int Var, size_t Start, const std::vector<double>& Values)
    {
        size_t Count = Values.size();
        if (Ok() && Count > 0)
            Check(nc_put_vara_double(FId, Var, &Start, &Count, Values.data()));
    }
    void Put(int Var, size_t Start, const std::vector<unsigned>& Values)
    {
        size_t Count = Values.size();
        if (Ok() && Count > 0)
            Check(nc_put_vara_uint(FId, Var, &Start, &Count, Values.data()));
    }
    // P borrows the buffers of Values and copies no text, so Values must stay unchanged until the
    // put returns. The strings are passed as plain C strings and end at their first zero byte.
    void PutStrings(int Var, const std::vector<QByteArray>& Values)
    {
        std::vector<const char*> P;
        for (const QByteArray& V : Values)
            P.push_back(V.constData());
        size_t Start = 0, Count = P.size();
        if (Ok() && Count > 0)
            Check(nc_put_vara_string(FId, Var, &Start, &Count, P.data()));
    }
    void PutString(int Var, const QString& Value)
    {
        // The UTF-8 bytes need a named variable: P points into them, and a temporary would be gone
        // before the put reads it.
        const QByteArray U = Value.toUtf8();
        const char* P = U.constData();
        if (Ok())
            Check(nc_put_var_string(FId, Var, &P));
    }
    void PutInts(int Var, const std::vector<int>& Values)
    {
        size_t Start = 0, Count = Values.size();
        if (Ok() && Count > 0)
            Check(nc_put_vara_int(FId, Var, &Start, &Count, Values.data()));
    }
    static constexpr int Global = NC_GLOBAL;

  private:
    int FId = -1;
    int FStatus = NC_NOERR;
};

// A channel's variable and, raw, the variables of its raw words.
struct TChannelVar
{
    const TQKDevCompMonitoring* Channel;
    int Id = -1;
};
struct TRawVar
{
    TQKRawColumn Column;
    int Id = -1;
};

// Names made unique in the order they are asked for.
class TNames
{
  public:
    // The first to ask gets the plain name and later ones a number from 2 on: three requests for
    // "temp" give "temp", "temp_2" and "temp_3". The order of the calls therefore decides the
    // names in the file.
    QString Take(const QString& Wanted)
    {
        QString Name = Wanted;
        for (int N = 2; FTaken.contains(Name); ++N)
            Name = Wanted + "_" + QString::number(N);
        FTaken.insert(Name);
        return Name;
    }

  private:
    // These are the variables the writer defines itself without asking Take. They count as taken
    // from the start, so a channel that wants "time" gets "time_2" instead of a failed definition;
    // a fixed variable added to Define belongs here too.
    QSet<QString> FTaken{"time",    "latitude",     "longitude",    "trajectory",
                         "station", "comment_time", "comment_text", "comment_number"};
};

// Builds one file from one session. Setup must come first, as it fills the comments, the clock and
// the GPS flag on which SizeBound and Write rely. Write then defines all variables and attributes,
// puts the values piece by piece and closes the file. An object serves for one Write, since taken
// names, variable lists and the kept status carry over. The device and the options are held by
// reference and must outlive it.
class TNetCdfWriter
{
  public:
    // First and Last are both included, so 10 to 19 makes a count of 10. The range must already be
    // resolved: with Last below First - 1 the unsigned count would wrap to a huge number.
    TNetCdfWriter(TQKDevice& Device, const TQKNetCdfOptions& Options, int First, int Last)
        : D(Device), FOptions(Options), FFirst(First), FLast(Last), FCount(size_t(Last - First + 1))
    {
    }
    bool Setup(QString& Error)
    {
        FGPS = D.Views().GPSPanelVisible;
        for (const TQKExportComment& C : FOptions.Stream ? FOptions.Stream->Comments() : SessionComments(D)) {
            TQKExportComment Shown = C;
            // The header is moved to the first exported sample, so it passes the range test
            // whatever sample it was set on. Exporting 100 to 200 drops an ordinary comment at 50
            // but lists the header at 100. Kept comments hold their old numbers, so the numbers in
            // the file may have holes.
            if (Shown.Header) {
                FHeaderComment = QString::fromLatin1(C.Text);
                Shown.Sample = FFirst; // the header belongs to the session, not to a sample
            }
            if (Shown.Sample >= FFirst && Shown.Sample <= FLast)
                FComments.push_back(Shown);
        }
        return FClock.Setup(D.SessionStart, FOptions.TimeZoneId, Error);
    }
    // The most the file can take: every value uncompressed, what deflate
    // may add to a chunk that does not shrink, and the metadata.
    qint64 SizeBound() const
    {
        // For 3600 samples of 5 channels, without GPS and raw words, there are 6 doubles a sample
        // with the time: 172800 bytes of values, 1728 for the one percent and 1048576 for the
        // metadata, 1223104 in all before comments.
        constexpr qint64 Metadata = 1 << 20;
        const qint64 Doubles = 1 + qint64(D.Channels.size()) + (FGPS ? 2 : 0);
        const qint64 Words = FOptions.Raw ? qint64(MakeRawColumns(D.Channels).size()) : 0;
        qint64 Comments = 0;
        // A Latin-1 character takes up to two bytes in UTF-8, hence twice the text; the 64 cover
        // the entry's other data. A text of 10 bytes counts as 84.
        for (const TQKExportComment& C : FComments)
            Comments += 64 + 2 * C.Text.size();
        const qint64 Values = qint64(FCount) * (8 * Doubles + 4 * Words);
        return Values + Values / 100 + Comments + Metadata;
    }
    // No step is checked by itself, because after a failure the netCDF calls of the later ones do
    // nothing. The status is read only after Close, since closing flushes what is left and may be
    // the first call to fail.
    bool Write(const QString& Path, QString& Error)
    {
        FNc.Create(Path);
        Define();
        WriteValues();
        FNc.Close();
        if (!FNc.Ok())
            Error = FNc.Error();
        return FNc.Ok();
    }

  private:
    // Seconds of the time axis: from the whole second before the first
    // exported sample's UTC, so that the values stay exact.
    double Seconds(TDateTime Utc) const { return (Utc - FReference) * TQKExportClock::SecondsPerDay; }

    void Define()
    {
        // The time is scaled to seconds before the floor, so it is cut to a whole second and not
        // to a day: a first sample at 10:00:00.4 gives the reference 10:00:00 and values near 0.4,
        // 1.4 and so on. The units text prints whole seconds, so a finer reference would shift all
        // times. It must be set before the first use of Seconds.
        FReference =
            std::floor(FClock.Utc(FFirst) * TQKExportClock::SecondsPerDay) / TQKExportClock::SecondsPerDay;
        const int Time = FNc.Dim("time", FCount);
        FTimeVar = FNc.Var("time", NC_DOUBLE, Time, FCount);
        FNc.Text(FTimeVar, "standard_name", "time");
        FNc.Text(FTimeVar, "long_name", "time of the sample (UTC)");
        FNc.Text(FTimeVar, "units", "seconds since " + FormatDateTime(UtcFormat, FReference));
        FNc.Text(FTimeVar, "calendar", "standard");
        FNc.Text(FTimeVar, "axis", "T");
        FNc.Text(FTimeVar, "comment",
                 "the session's local time minus the offset " + FClock.OffsetText() + " of " +
                     FClock.ZoneId());
        QString Coordinates = "time";
        // The position names join the coordinates attribute only when their variables exist,
        // because readers look up every name listed there.
        if (FGPS) {
            FLatVar = PositionVar("latitude", "degrees_north", Time);
            FLonVar = PositionVar("longitude", "degrees_east", Time);
            Coordinates += " latitude longitude";
        }
        DefineFeature();
        // Channels are named before raw words, so where both want the same name the channel keeps
        // it and the raw word takes the number.
        for (const TQKDevCompMonitoring* C : D.Channels)
            FChannels.push_back({C, ChannelVar(*C, Time, Coordinates)});
        if (FOptions.Raw)
            for (const TQKRawColumn& R : MakeRawColumns(D.Channels))
                FRaws.push_back({R, RawVar(R, Time, Coordinates)});
        DefineComments();
        DefineGlobals();
    }

    int PositionVar(const char* Name, const char* Units, int Time)
    {
        const int V = FNc.Var(Name, NC_DOUBLE, Time, FCount);
        FNc.Text(V, "standard_name", Name);
        FNc.Text(V, "long_name", QString::fromLatin1(Name) + " of the GPS fix");
        FNc.Text(V, "units", Units);
        FNc.Fill(V, FillDouble);
        return V;
    }

    // The feature's id: the trajectory of the GPS track, else the station.
    void DefineFeature()
    {
        FFeatureVar = FNc.Var(FGPS ? "trajectory" : "station", NC_STRING, -1, 0);
        FNc.Text(FFeatureVar, "cf_role", FGPS ? "trajectory_id" : "timeseries_id");
        FNc.Text(FFeatureVar, "long_name", "the session's log");
    }

    int ChannelVar(const TQKDevCompMonitoring& C, int Time, const QString& Coordinates)
    {
        const int V = FNc.Var(FNames.Take(CfVariableName(C.CompName)), NC_DOUBLE, Time, FCount);
        FNc.Text(V, "long_name", C.CompName);
        FNc.Text(V, "units", CfUnits(C.CompUnit));
        FNc.Text(V, "display_units", C.CompUnit);
        const QString Standard = CfStandardName(C.CompType);
        // The attribute is left out when there is no name for the type, since CF allows only names
        // of its own table there and an empty one would be wrong.
        if (!Standard.isEmpty())
            FNc.Text(V, "standard_name", Standard);
        FNc.Fill(V, FillDouble);
        FNc.Text(V, "coordinates", Coordinates);
        FNc.Ints(V, "component_type", {C.CompType});
        FNc.Text(V, "display_format", C.FormatStr);
        if (C.Averaging())
            FNc.Ints(V, "moving_average_samples", {C.Filter1Range});
        DefineCalibration(C, V);
        return V;
    }

    // The ranges and, running on across them, the coefficients, as the text export lists them.
    void DefineCalibration(const TQKDevCompMonitoring& C, int V)
    {
        // A channel without ranges gets measuring_ranges 0 and none of the lists, as an empty
        // vector writes no attribute.
        const int Ranges = std::min<int>(C.RangeCount, TQKDevCompMonitoring::MaxRanges);
        std::vector<double> Min, Max;
        std::vector<float> Coefficients; // as the instrument keeps them
        std::vector<int> Counts;
        for (int R = 0; R < Ranges; ++R) {
            Min.push_back(C.RangeMin[size_t(R)]);
            Max.push_back(C.FullScale[size_t(R)]);
            const int Count = R < int(C.CoefCounts.size()) ? C.CoefCounts[size_t(R)] : 0;
            Counts.push_back(Count);
            for (int I = 0; I < Count; ++I) {
                // K is the number of coefficients taken so far and so the index of the next one.
                // With counts of 3 and 2 the first range takes 0 to 2 and the second 3 and 4; a
                // reader splits the flat list again by the counts per range.
                const size_t K = Coefficients.size();
                if (K < size_t(TQKDevCompMonitoring::CoefficientCount))
                    Coefficients.push_back(C.Coefficients[K]);
            }
        }
        FNc.Ints(V, "measuring_ranges", {Ranges});
        FNc.Doubles(V, "range_minimum", Min);
        FNc.Doubles(V, "range_maximum", Max);
        FNc.Ints(V, "calibration_coefficients_per_range", Counts);
        FNc.Floats(V, "calibration_coefficients", Coefficients);
    }

    int RawVar(const TQKRawColumn& R, int Time, const QString& Coordinates)
    {
        const int V = FNc.Var(FNames.Take(CfVariableName(R.Title)), NC_UINT, Time, FCount);
        FNc.Text(V, "long_name", R.Title);
        FNc.Text(V, "units", "1");
        FNc.FillWord(V);
        FNc.Text(V, "coordinates", Coordinates);
        FNc.Text(V, "comment",
                 "raw word " + QString::number(R.Index) + " of " + R.Channel->CompName +
                     (R.MultiRange ? ", samples measured in range " + QString::number(R.Range) : QString()) +
                     (R.Channel->CompType == SingleRawType ? ", an IEEE single" : QString()));
        return V;
    }

    void DefineComments()
    {
        // A dimension of length 0 would mean an unlimited one to netCDF, so without comments
        // neither the axis nor its variables are made. WriteComments has the same test, because
        // the variable ids then stay -1.
        if (FComments.empty())
            return;
        const int Dim = FNc.Dim("comment", FComments.size());
        FCommentTimeVar = FNc.Var("comment_time", NC_DOUBLE, Dim, 0);
        FNc.Text(FCommentTimeVar, "standard_name", "time");
        FNc.Text(FCommentTimeVar, "long_name", "time of the sample the comment is set on (UTC)");
        FNc.Text(FCommentTimeVar, "units", "seconds since " + FormatDateTime(UtcFormat, FReference));
        FNc.Text(FCommentTimeVar, "calendar", "standard");
        FCommentNumberVar = FNc.Var("comment_number", NC_INT, Dim, 0);
        FNc.Text(FCommentNumberVar, "long_name", "number of the comment, as the text export numbers it");
        FCommentTextVar = FNc.Var("comment_text", NC_STRING, Dim, 0);
        FNc.Text(FCommentTextVar, "long_name", "comment");
        FNc.Text(FCommentTextVar, "coordinates", "comment_time");
    }

    QString SourceFile() const
    {
        if (D.ReplayFile)
            return D.ReplayFile->FileName() + D.ReplayFile->Ext();
        return D.LogFileName + ".qkl";
    }

    void DefineGlobals()
    {
        const int G = TNcFile::Global;
        const QString Type = DeviceTypeRow(D.DeviceType).LongName;
        const QString Start = FormatDateTime(UtcFormat, D.SessionStart);
        FNc.Text(G, "Conventions", "CF-1.8, ACDD-1.3");
        FNc.Text(G, "featureType", FGPS ? "trajectory" : "timeSeries");
        FNc.Text(G, "title",
                 Type + " " + D.DeviceName + " " + QString::number(D.IdentNo) + ", session of " + Start);
        FNc.Text(G, "summary", "The calibrated samples of one logged session, one a second.");
        FNc.Text(G, "instrument", Type);
        FNc.Text(G, "instrument_type", Type);
        FNc.Text(G, "instrument_name", D.DeviceName);
        FNc.Ints(G, "instrument_ident_number", {D.IdentNo});
        FNc.Text(G, "session_start", Start);
        FNc.Text(G, "session_time_zone", FClock.ZoneId());
        FNc.Text(G, "session_utc_offset", FClock.OffsetText());
        FNc.Text(G, "time_coverage_start", IsoUtc(FClock.Utc(FFirst)));
        FNc.Text(G, "time_coverage_end", IsoUtc(FClock.Utc(FLast)));
        FNc.Text(G, "time_coverage_resolution", "PT1S");
        FNc.Text(G, "source", SourceFile());
        FNc.Text(G, "source_file", SourceFile());
        // A valid time in the options replaces the current one. Both date_created and the history
        // line take the text made from it, so they agree.
        const QDateTime Created = FOptions.Created.isValid() ? FOptions.Created : QDateTime::currentDateTimeUtc();
        const QString CreatedText = Created.toUTC().toString(Qt::ISODate);
        FNc.Text(G, "date_created", CreatedText);
        FNc.Text(G, "program", "Velmora3 " VELMORA_VERSION);
        if (!FOptions.History.isEmpty())
            FNc.Text(G, "history", CreatedText + " " + FOptions.History);
        if (!FHeaderComment.isEmpty())
            FNc.Text(G, "comment", FHeaderComment);
    }

    // The values in pieces along time, so memory does not grow with the session.
    void WriteValues()
    {
        // No call ends the definitions: a netCDF-4 file created without the classic model leaves
        // define mode by itself at the first data written, which is this one.
        FNc.PutString(FFeatureVar, D.LogFileName);
        std::vector<double> Values;
        std::vector<unsigned> Words;
        TQKExportStream* const Stream = FOptions.Stream;
        for (size_t From = 0; From < FCount && FNc.Ok(); From += ChunkSamples) {
            // S0 and S1 are sample numbers, both included, while From counts from 0 along the time
            // axis. With FFirst 1 and 100000 samples the pieces are 1 to 65536 and 65537 to
            // 100000.
            const int S0 = FFirst + int(From), S1 = FFirst + int(std::min(FCount, From + ChunkSamples)) - 1;
            // WaitFor takes the first sample not needed, hence S1 + 1. It must come before any
            // record of the piece is read, as the replay may still change samples that are not
            // final.
            if (Stream && !Stream->WaitFor(S1 + 1))
                break;
            Values.clear();
            for (int S = S0; S <= S1; ++S)
                Values.push_back(Seconds(FClock.Utc(S)));
            FNc.Put(FTimeVar, From, Values);
            if (FGPS)
                WritePositions(From, S0, S1);
            for (const TChannelVar& C : FChannels) {
                Values.clear();
                for (int S = S0; S <= S1; ++S) {
                    const TMessData* M = ExportSample(*C.Channel, S, Stream);
                    // A gap still takes its place as a fill value. Skipping it would shift all
                    // later values against the time axis.
                    Values.push_back(M ? M->Value : FillDouble);
                }
                FNc.Put(C.Id, From, Values);
            }
            for (const TRawVar& R : FRaws) {
                Words.clear();
                for (int S = S0; S <= S1; ++S) {
                    const TMessData* M = ExportSample(*R.Column.Channel, S, Stream);
                    // Where a channel has several ranges, each has its own raw variables, and a
                    // sample goes only into those of the range it was measured in: with Tag 2, the
                    // variables of range 1 get the fill value at that sample.
                    const bool Shown = M && (!R.Column.MultiRange || M->Tag == R.Column.Range);
                    Words.push_back(!Shown ? FillRaw : R.Column.Index == 2 ? M->Raw2 : M->Raw1);
                }
                FNc.Put(R.Id, From, Words);
            }
            // This comes after both the channels and the raw words have read the piece, because
            // the replay may forget the records as soon as they are reported written.
            if (Stream)
                Stream->Written(S1 + 1);
        }
        // An abort leaves the loop without any netCDF error, so the short file would pass as
        // complete and replace the target. The forced status makes Close drop it and Write fail;
        // an earlier error stays the one reported.
        if (Stream && Stream->Aborted())
            FNc.Check(NC_EINVAL); // the export is made again from the whole replay
        WriteComments();
    }

    void WritePositions(size_t From, int S0, int S1)
    {
        std::vector<double> Lat, Lon;
        for (int S = S0; S <= S1; ++S) {
            TQKGPSFix Fix;
            // A fix without a time counts as no position. Latitude and longitude then both get the
            // fill value, so the two variables have their holes at the same samples.
            const bool Known = D.Views().GPSFixOf(S, Fix) && Fix.UTC > 0;
            Lat.push_back(Known ? PositionDegrees(Fix.Latitude) : FillDouble);
            Lon.push_back(Known ? PositionDegrees(Fix.Longitude) : FillDouble);
        }
        FNc.Put(FLatVar, From, Lat);
        FNc.Put(FLonVar, From, Lon);
    }

    void WriteComments()
    {
        if (FComments.empty())
            return;
        std::vector<double> Times;
        std::vector<int> Numbers;
        std::vector<QByteArray> Texts;
        for (const TQKExportComment& C : FComments) {
            // The time follows from the sample number by the same clock and reference as the time
            // axis, so a comment's time equals that of its sample exactly. The header gets the
            // time of the first exported sample.
            Times.push_back(Seconds(FClock.Utc(C.Sample)));
            Numbers.push_back(C.Number);
            Texts.push_back(QString::fromLatin1(C.Text).toUtf8());
        }
        FNc.Put(FCommentTimeVar, 0, Times);
        FNc.PutInts(FCommentNumberVar, Numbers);
        FNc.PutStrings(FCommentTextVar, Texts);
    }

    TQKDevice& D;
    const TQKNetCdfOptions& FOptions;
    const int FFirst, FLast;
    const size_t FCount;
    TQKExportClock FClock;
    TDateTime FReference = 0;
    bool FGPS = false;
    QString FHeaderComment;
    std::vector<TQKExportComment> FComments;
    TNcFile FNc;
    TNames FNames;
    int FTimeVar = -1, FLatVar = -1, FLonVar = -1, FFeatureVar = -1;
    int FCommentTimeVar = -1, FCommentNumberVar = -1, FCommentTextVar = -1;
    std::vector<TChannelVar> FChannels;
    std::vector<TRawVar> FRaws;
};

// FileName is the target the caller asked for, not the hidden part file, so that the message names
// a file the user knows.
QString CannotWrite(const QString& FileName, const QString& Cause)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(FileName), Cause);
}

} // namespace

// Checks the range and the time zone before it touches the disk, then fills a hidden part file and
// renames it over the target. Once the part file is open, each failure below removes it by hand
// and reports the target's name with the cause. False leaves an existing target untouched.
bool WriteNetCdf(TQKDevice& Device, const TQKExportRange& Range, const TQKNetCdfOptions& Options,
                 const QString& FileName, QString& Error)
{
    int First = 0, Last = 0;
    if (!(Options.Stream ? ResolveExportRange(Options.Stream->Samples(), Range, First, Last, Error)
                         : ResolveExportRange(Device, Range, First, Last, Error)))
        return false;
    TNetCdfWriter Writer(Device, Options, First, Last);
    if (!Writer.Setup(Error))
        return false;
    // Beside the target, so that the finished file takes its name at once
    // and a failed one leaves the target as it was.
    const QFileInfo Target(FileName);
    // The directory must be the target's own, since a rename works only within one file system.
    // The X's are replaced to make the name unique, so two exports to the same target do not share
    // a part file.
    QTemporaryFile Part(Target.absolutePath() + "/." + Target.fileName() + ".XXXXXX");
    // Otherwise the object would delete the file when it goes out of scope; the name is needed
    // after Part is closed.
    Part.setAutoRemove(false);
    if (!Part.open()) {
        Error = CannotWrite(FileName, Part.errorString());
        return false;
    }
    const QString PartName = Part.fileName();
    // The library cannot take back a file whose writes fail: the room is
    // claimed first, so that a full disk is told before it starts.
    const int Claimed = posix_fallocate(Part.handle(), 0, Writer.SizeBound());
    Part.close();
    QString Cause;
    // posix_fallocate returns its error number and leaves errno alone, so the cause comes from
    // Claimed; the rename further down reports through errno.
    if (Claimed != 0) {
        QFile::remove(PartName);
        Error = CannotWrite(FileName, QString::fromLocal8Bit(std::strerror(Claimed)));
        return false;
    }
    if (!Writer.Write(PartName, Cause)) {
        QFile::remove(PartName);
        Error = CannotWrite(FileName, Cause);
        return false;
    }
    // A temporary file is created for its owner alone. The rights are widened before the rename,
    // so the target never appears under its name unreadable to others.
    QFile::setPermissions(PartName,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(PartName).constData(), QFile::encodeName(FileName).constData()) != 0) {
        // The cause is read before the part file is removed, because that call may overwrite
        // errno.
        Cause = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(PartName);
        Error = CannotWrite(FileName, Cause);
        return false;
    }
    return true;
}
