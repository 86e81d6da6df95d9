// The text export: the whole file of a small session byte by byte, the table
// read back against the session's values, zoomed stretches, damaged comments
// files and unwritable targets, and the fast number text against FormatFloatDot.

#include "ReportSessionFixture.h"
#include "export/QKExportFormat.h"
#include "interfaces/QKDeviceFileUi.h"

#include <gtest/gtest.h>

#include <QFile>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

QByteArray ReadAll(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class TMessages : public TQKOperatorMessage
{
  public:
    void ShowFileMessage(const QString& Text) override { Texts << Text; }
    QStringList Texts;
};

const char Golden[] =
    "Data Start: 2026-03-04 10:00:01\r\n"
    "Data End: 2026-03-04 10:00:06\r\n"
    "Devicename: Travona Sea One\r\n"
    "IdentNo.: 1001\r\n"
    "\r\n"
    "Pressure [dbar] ( averaging = 10 )\r\n"
    "Range1: 0.00 to 100.00  Cal0: 1.5E+0  Cal1: -2.5E-1\r\n"
    "\r\n"
    "Chlorophyll [\xB5g/l]\r\n"
    "Range1: 0.000 to 10.000  Cal0: 5E-1  Cal1: 1E-3\r\n"
    "Range2: 0.000 to 100.000  Cal2: 2E+0  Cal3: 1E-2\r\n"
    "\r\n"
    "Header Comment\r\n\r\nCruise 7\r\nStation 12\r\n\r\n"
    "Comment No.: 2\r\n\r\nnet down\r\n\r\n"
    "Comment No.: 3\r\n\r\ncable \xE4nderung\r\n\r\n"
    "Time [hh:mm:ss]\tPressure [dbar]\tChlorophyll [\xB5g/l]\tLatitude\tLongitude\tUTC\tComments  [Index]\r\n"
    "10:00:01\t1.23\t0.500\t54\xB0"
    "10'18.09'' N\t10\xB0"
    "05'0.60'' E\t2026-03-04 09:00:01\t\r\n"
    "10:00:02\t2.50\t3.250\t54\xB0"
    "10'18.09'' N\t10\xB0"
    "05'1.20'' E\t2026-03-04 09:00:02\t2\r\n"
    "10:00:03\t0.00\t42.000\t54\xB0"
    "10'18.09'' N\t10\xB0"
    "05'1.80'' E\t2026-03-04 09:00:03\t\r\n"
    "10:00:04\t\t\t\t\t\t3\r\n"
    "10:00:05\t10.13\t50.001\t\t\t\t\r\n"
    "10:00:06\t12.00\t7.100\t\t\t\t\r\n";

TEST(TextExport, SmallSessionIsWrittenByteForByte)
{
    TReportSession S;
    std::vector<QString> Opened;
    S.D.Reports().OpenDocument = [&](const QString& F) {
        Opened.push_back(F);
        return true;
    };
    const QString Out = S.File("export.txt");
    ASSERT_TRUE(S.D.Reports().ExportData(Out));
    EXPECT_EQ(ReadAll(Out), QByteArray(Golden));
    EXPECT_EQ(Opened, std::vector<QString>{Out});
}

// The table of an export, split by the tab the columns are separated with.
std::vector<QStringList> TableOf(const QByteArray& Text)
{
    const QList<QByteArray> Lines = Text.split('\n');
    std::vector<QStringList> Rows;
    bool InTable = false;
    for (QByteArray L : Lines) {
        if (L.isEmpty())
            continue;
        EXPECT_TRUE(L.endsWith('\r'));
        L.chop(1);
        if (L.startsWith("Time [hh:mm:ss]\t"))
            InTable = true;
        if (InTable)
            Rows.push_back(QString::fromLatin1(L).split('\t'));
    }
    return Rows;
}

TEST(TextExport, TableReadsBackAsTheSessionsValues)
{
    TReportSession S;
    const QString Out = S.File("back.txt");
    ASSERT_TRUE(S.D.Reports().ExportData(Out));
    const auto Rows = TableOf(ReadAll(Out));
    ASSERT_EQ(int(Rows.size()), 1 + TReportSession::Samples);
    const int Columns = Rows[0].size();
    for (int N = 1; N <= TReportSession::Samples; ++N) {
        const QStringList& R = Rows[size_t(N)];
        ASSERT_EQ(R.size(), Columns);
        EXPECT_EQ(R[0], FormatDateTime("hh:nn:ss", S.SampleTime(N)));
        const TReportChannel* Ch[] = {S.Pressure, S.Fluo};
        for (int C = 0; C < 2; ++C) {
            const TMessData& D = Ch[C]->Values[N];
            if (D.Gap) {
                EXPECT_TRUE(R[1 + C].isEmpty()) << "a gap is no measured 0";
                continue;
            }
            bool Ok = false;
            const double V = R[1 + C].toDouble(&Ok);
            ASSERT_TRUE(Ok) << R[1 + C].toStdString();
            EXPECT_NEAR(V, D.Value, C == 0 ? 0.0051 : 0.00051); // half a unit of the last place shown
        }
    }
    // Every comment in the stretch is marked on its sample, the one on the gap too.
    EXPECT_EQ(Rows[2].last(), "2");
    EXPECT_EQ(Rows[size_t(TReportSession::GapSample)].last(), "3");
}

TEST(TextExport, RawExportShowsEachWordInTheColumnOfItsRange)
{
    TReportSession S;
    S.D.Views().GPSPanelVisible = false;
    const QString Out = S.File("raw.txt");
    ASSERT_TRUE(S.D.Reports().ExportRawData(Out));
    const QByteArray Text = ReadAll(Out);
    EXPECT_FALSE(Text.contains("averaging")); // only calculated exports name the filter
    const auto Rows = TableOf(Text);
    ASSERT_EQ(Rows.size(), 7u);
    EXPECT_EQ(Rows[0], QStringList({"Time [hh:mm:ss]", "P raw", "Fluo 1", "Fluo 2", "Comments  [Index]"}));
    EXPECT_EQ(Rows[1].mid(1, 3), QStringList({"1000", "2000", ""}));
    EXPECT_EQ(Rows[3].mid(1, 3), QStringList({"1002", "", "2002"}));
    EXPECT_EQ(Rows[4].mid(1, 3), QStringList({"", "", ""})); // the gap
}

TEST(TextExport, CommentsSharingASampleKeepOneNumberPerCell)
{
    // Sample 2 holds comment 2 and the extra ones; the comment on sample 4 comes last.
    struct
    {
        int Extra;
        QStringList Cells; // the comment cells of samples 1 to 6
    } const Cases[] = {{1, {"", "2", "3", "4", "", ""}}, {2, {"", "2", "3", "4", "5", ""}}};
    for (const auto& C : Cases) {
        TReportSession S;
        for (int I = 0; I < C.Extra; ++I)
            S.D.Comments().AddComment(QByteArray("more"), S.D.Comments().CommentsFileName(), ckUser,
                                      S.SampleTime(2) + (0.2 + 0.1 * I) / 86400);
        const QString Out = S.File("shared.txt");
        ASSERT_TRUE(S.D.Reports().ExportData(Out));
        const auto Rows = TableOf(ReadAll(Out));
        ASSERT_EQ(Rows.size(), 7u);
        QStringList Cells;
        for (size_t R = 1; R < Rows.size(); ++R)
            Cells << Rows[R].last();
        EXPECT_EQ(Cells, C.Cells) << C.Extra;
    }
}

// The process runs under a German locale (decimal comma) while it lives.
class TGermanLocale
{
  public:
    TGermanLocale() : FOld(std::setlocale(LC_ALL, nullptr))
    {
        Active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~TGermanLocale() { std::setlocale(LC_ALL, FOld.c_str()); }
    bool Active = false;

  private:
    std::string FOld;
};

TEST(TextExport, NumbersKeepTheirPointUnderAGermanLocale)
{
    TGermanLocale German;
    if (!German.Active)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (scripts/install-deps.sh makes it)";
    char Probe[16];
    std::snprintf(Probe, sizeof Probe, "%.1f", 0.5);
    ASSERT_STREQ(Probe, "0,5") << "the locale is not in effect";

    TReportSession S;
    // A channel whose raw word holds an IEEE single.
    auto* Single = new TReportChannel(S.D, 138, "Turbidity", "FTU");
    Single->FormatStr = "0.000";
    Single->RawNames[0] = "T raw";
    Single->RawCount = 1;
    const float Raw[TReportSession::Samples] = {1.5f, -0.25f, 1234.5f, 0, 0.125f, 3.0f};
    for (float F : Raw) {
        quint32 W;
        std::memcpy(&W, &F, sizeof W);
        Single->Add(double(F), W);
    }
    S.D.Components.push_back(Single);
    S.D.Channels.push_back(Single);

    struct
    {
        bool Raw;
        int Column; // of the single channel
        QStringList Cells;
    } const Cases[] = {
        {false, 3, {"1.500", "-0.250", "1234.500", "0.000", "0.125", "3.000"}},
        {true, 4, {"1.500000", "-0.250000", "1234.500000", "0.000000", "0.125000", "3.000000"}},
    };
    for (const auto& C : Cases) {
        const QString Out = S.File(C.Raw ? "raw.txt" : "data.txt");
        ASSERT_TRUE(C.Raw ? S.D.Reports().ExportRawData(Out) : S.D.Reports().ExportData(Out));
        const QByteArray Text = ReadAll(Out);
        const auto Rows = TableOf(Text);
        ASSERT_EQ(Rows.size(), 7u);
        QStringList Cells;
        for (size_t R = 1; R < Rows.size(); ++R)
            Cells << Rows[R].value(C.Column);
        EXPECT_EQ(Cells, C.Cells) << C.Raw;
        // Calibration ranges, coefficients and positions alike.
        EXPECT_TRUE(Text.contains("Range1: 0.00 to 100.00  Cal0: 1.5E+0")) << C.Raw;
        EXPECT_TRUE(Text.contains("18.09''")) << C.Raw;
    }
    // The raw data report takes the same cells.
    S.D.Reports().BuildRawColumns();
    QString Cell;
    S.D.Reports().GetRawCellValue(3, 2, Cell);
    S.D.Reports().FreeRawColumns();
    EXPECT_EQ(Cell, "-0.250000");
}

TEST(TextExport, ZoomedStretchesStayInsideTheSession)
{
    struct
    {
        int First, Last; // requested
        int Lines;       // sample lines written
        bool GapComment; // the comment on sample 4 is listed
    } const Cases[] = {{2, 3, 2, false}, {4, 4, 1, true}, {0, 6, 6, true}, {5, 99, 2, false}};
    for (const auto& C : Cases) {
        TReportSession S;
        const QString Out = S.File("zoom.txt");
        ASSERT_TRUE(S.D.Reports().ExportText(Out, C.First, false, std::min(C.Last, S.D.SampleCount)));
        const QByteArray Text = ReadAll(Out);
        const auto Rows = TableOf(Text);
        EXPECT_EQ(int(Rows.size()) - 1, C.Lines) << C.First;
        EXPECT_EQ(Text.contains("Comment No.: 3"), C.GapComment) << C.First;
        EXPECT_TRUE(Text.contains("Header Comment")); // always listed
    }
    // Without the time graph the zoomed export covers the session; the
    // range never starts at the sentinel nor after its end.
    TReportSession S;
    int First = -1, Last = -1;
    S.D.Reports().ZoomedRange(First, Last);
    EXPECT_EQ(First, 1);
    EXPECT_EQ(Last, TReportSession::Samples);
    S.D.SampleCount = 0;
    S.D.Reports().ZoomedRange(First, Last);
    EXPECT_EQ(First, 1);
    EXPECT_EQ(Last, 0);
}

TEST(TextExport, DamagedCommentRecordEndsTheCommentsAndTheExportCompletes)
{
    TReportSession S;
    QFile F(S.D.Comments().CommentsFileName());
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    QByteArray Data = F.readAll();
    // The third record's length field claims more than the file holds.
    const int Third = int(Data.lastIndexOf(QByteArray("cable"))) - 12;
    ASSERT_GE(Third, 0);
    Data[Third] = char(0x7F);
    F.seek(0);
    F.write(Data);
    F.close();
    const QString Out = S.File("damaged.txt");
    ASSERT_TRUE(S.D.Reports().ExportData(Out));
    const QByteArray Text = ReadAll(Out);
    EXPECT_TRUE(Text.contains("Comment No.: 2"));
    EXPECT_FALSE(Text.contains("Comment No.: 3"));
    EXPECT_EQ(TableOf(Text).size(), 7u);
}

TEST(TextExport, AFileThatCannotBeWrittenIsToldAndNothingOpens)
{
    TReportSession S;
    TMessages Messages;
    S.D.OperatorMessage = &Messages;
    bool Opened = false;
    S.D.Reports().OpenDocument = [&](const QString&) { return Opened = true; };
    EXPECT_FALSE(S.D.Reports().ExportData(S.File("missing/dir/x.txt")));
    EXPECT_FALSE(Opened);
    ASSERT_EQ(Messages.Texts.size(), 1);
    EXPECT_TRUE(Messages.Texts[0].contains("x.txt"));
}

TEST(TextExport, ListsAreSavedOnePerLineWithCrLf)
{
    TReportSession S;
    QString AskedFolder, AskedName;
    const QString Out = S.File("list.txt");
    S.D.Reports().AskListFileName = [&](const QString& Folder, const QString& Proposal) {
        AskedFolder = Folder;
        AskedName = Proposal;
        return Out;
    };
    ASSERT_TRUE(S.D.Reports().SaveListToTextFile({"a\tb", QString::fromUtf8("1.5 °C"), ""}));
    EXPECT_EQ(ReadAll(Out), QByteArray("a\tb\r\n1.5 \xB0"
                                       "C\r\n\r\n"));
    EXPECT_EQ(AskedFolder, S.D.LogFolder);
    EXPECT_EQ(AskedName, S.D.LogFileName + ".txt");
    S.D.LogFileName.clear();
    EXPECT_TRUE(S.D.Reports().ListFileProposal().startsWith("Sea One_1001_"));
}

TEST(TextExport, FastNumberTextIsFormatFloatDot)
{
    std::mt19937_64 Rng(7);
    std::vector<double> Values = {0,     -0.0,   0.5,   1.5,     2.5,   -0.5,  0.0005,   0.00049999,
                                  0.125, -0.125, 9.995, 99.9999, 1e17,  -1e17, 1e18,     123456.789,
                                  1e-9,  -1e-9,  0.045, 1.005,   2.675, NAN,   INFINITY, 4294967295.0};
    std::uniform_real_distribution<double> U(-5000, 5000);
    for (int I = 0; I < 2000; ++I)
        Values.push_back(U(Rng) / std::pow(10.0, I % 7));
    for (int Dec = 0; Dec <= 8; ++Dec) {
        const QString Format = Dec == 0 ? QString("0") : "0." + QString(Dec, '0');
        const TQKNumberWriter W(Format);
        ASSERT_TRUE(W.Fast());
        for (double V : Values) {
            std::string S;
            W.Append(S, V);
            ASSERT_EQ(QString::fromStdString(S), FormatFloatDot(Format, V))
                << Format.toStdString() << " " << V;
        }
    }
    EXPECT_FALSE(TQKNumberWriter("#.######E+").Fast());
    for (double T : {0.0, 46085.5, 46085.999999, 46085.0 + 86399.9996 / 86400, -1.25, 1e9}) {
        std::string S;
        AppendTimeOfDay(S, T);
        EXPECT_EQ(QString::fromStdString(S), FormatDateTime("hh:nn:ss", T)) << T;
    }
}

// Ties, values just off a tie, signs that vanish in the rounding and values
// beyond the scaled path, each as FormatFloatDot writes it.
TEST(TextExport, NumberTextRoundsTiesAndNearTies)
{
    struct TCase
    {
        double Value;
        int Frac;
        const char* Text;
    };
    const TCase Cases[] = {
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.675, 2, "2.67"},
        {1.005, 2, "1.00"},
        {0.045, 2, "0.04"},
        {9.995, 2, "9.99"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {1e15, 0, "1000000000000000"},
        {1e15, 2, "1000000000000000.00"},
        {-0.0, 3, "0.000"},
        {-0.004, 2, "0.00"},
        {-0.005, 2, "-0.01"},
        {1e-8, 8, "0.00000001"},
        {5e-9, 8, "0.00000001"},
        {1.5e-8, 8, "0.00000001"},
        {1.000000005, 8, "1.00000000"},
        {-123.456789125, 8, "-123.45678913"},
        {99999.999999995, 8, "99999.99999999"},
        {123456789.123456789, 8, "123456789.12345679"},
        {4294967295.0, 3, "4294967295.000"},
        {1e-300, 8, "0.00000000"},
        {5e-324, 8, "0.00000000"},
    };
    for (const TCase& C : Cases) {
        const QString Format = C.Frac == 0 ? QString("0") : "0." + QString(C.Frac, '0');
        const TQKNumberWriter W(Format);
        std::string S;
        W.Append(S, C.Value);
        EXPECT_EQ(S, C.Text) << C.Value << " " << C.Frac;
        EXPECT_EQ(QString::fromStdString(S), FormatFloatDot(Format, C.Value)) << C.Value;
    }
    for (double V : {double(NAN), double(INFINITY), -double(INFINITY), 1e18, -3e18}) {
        const TQKNumberWriter W("0.00");
        std::string S;
        EXPECT_FALSE(W.AppendByScaling(S, V)) << V;
        EXPECT_TRUE(S.empty());
        W.Append(S, V);
        EXPECT_EQ(QString::fromStdString(S), FormatFloatDot("0.00", V)) << V;
    }
}

// A fast path against the digit path over values of every magnitude a channel
// gives, a quarter on and next to the ties of the format; it must also take
// nearly all of them, or it buys nothing.
void ExpectDigitText(bool (TQKNumberWriter::*Path)(std::string&, double) const, unsigned Seed, int Magnitudes,
                     int FirstFrac = 0, int LastFrac = 8)
{
    std::mt19937_64 Rng(Seed);
    std::uniform_real_distribution<double> Mantissa(-10, 10);
    std::uniform_int_distribution<int> Magnitude(-10, Magnitudes);
    std::uniform_int_distribution<int> Step(-2, 2);
    constexpr int PerFormat = 250000;
    for (int Frac = FirstFrac; Frac <= LastFrac; ++Frac) {
        const TQKNumberWriter W(Frac == 0 ? QString("0") : "0." + QString(Frac, '0'));
        const double Scale = std::pow(10.0, Frac);
        int Taken = 0;
        for (int I = 0; I < PerFormat; ++I) {
            double V = Mantissa(Rng) * std::pow(10.0, Magnitude(Rng));
            if (I % 4 == 0) { // the tie itself and a few units in the last place around it
                V = (std::round(V * Scale) + 0.5) / Scale;
                for (int K = Step(Rng); K != 0; K += K > 0 ? -1 : 1)
                    V = std::nextafter(V, K > 0 ? 1e300 : -1e300);
            }
            std::string Fast, Slow;
            W.AppendByDigits(Slow, V);
            if (!(W.*Path)(Fast, V))
                continue;
            ++Taken;
            ASSERT_EQ(Fast, Slow) << std::hexfloat << V << " " << Frac;
        }
        EXPECT_GT(Taken, PerFormat / 2) << Frac;
    }
}

TEST(TextExport, ScaledNumberTextIsDigitText)
{
    ExpectDigitText(&TQKNumberWriter::AppendByScaling, 16, 12);
}

// The double product path, also beyond the magnitudes it takes.
TEST(TextExport, ProductNumberTextIsDigitText)
{
    ExpectDigitText(&TQKNumberWriter::AppendByProduct, 31, 14);
    // Longer formats: the last ones whose scale splits into halves, and the first one past them.
    ExpectDigitText(&TQKNumberWriter::AppendByProduct, 43, 2, 9, 12);
    // Zero, signs rounded away, subnormals and what lies beyond the product.
    for (double V : {0.0, -0.0, -0.004, -0.005, 5e-324, -5e-324, 0.5, 1.5, 4503599627370495.0, 1e16, 1e17}) {
        for (int Frac : {0, 2, 8}) {
            const TQKNumberWriter W(Frac == 0 ? QString("0") : "0." + QString(Frac, '0'));
            std::string Fast, Slow;
            W.AppendByDigits(Slow, V);
            if (W.AppendByProduct(Fast, V)) {
                EXPECT_EQ(Fast, Slow) << V << " " << Frac;
            }
        }
    }
    std::string S;
    for (double V : {double(NAN), double(INFINITY), -double(INFINITY), 1e18})
        EXPECT_FALSE(TQKNumberWriter("0.00").AppendByProduct(S, V)) << V;
    EXPECT_TRUE(S.empty());
}

// A session long enough for many blocks of lines: written by several threads
// it is the same file as written by one, calculated, raw and a stretch, and
// comments that share a sample at a block's end go on into the next one.
TEST(TextExport, ManyThreadsWriteTheFileOfOne)
{
    TReportSession S;
    S.D.Views().GPSPanelVisible = false;
    constexpr int Samples = 70000, Shared = 16384;
    std::mt19937_64 Rng(5);
    std::uniform_real_distribution<double> U(-500, 500);
    for (int N = TReportSession::Samples + 1; N <= Samples; ++N) {
        const bool Gap = N % 997 == 0;
        double P = U(Rng);
        if (N % 5 == 0) // ties of "0.00"
            P = (std::round(P * 100) + 0.5) / 100;
        S.Pressure->Add(N % 7 == 0 ? -0.0 : P, quint32(N), 1, Gap);
        S.Fluo->Add(U(Rng) / 1000, quint32(2 * N), quint8(1 + N % 2), Gap);
    }
    S.D.SampleCount = Samples;
    for (int I = 0; I < 3; ++I)
        S.D.Comments().AddComment(QByteArray("boundary"), S.D.Comments().CommentsFileName(), ckUser,
                                  S.SampleTime(Shared) + (0.2 + 0.1 * I) / 86400);
    for (int I = 0; I < 2; ++I)
        S.D.Comments().AddComment(QByteArray("end"), S.D.Comments().CommentsFileName(), ckUser,
                                  S.SampleTime(Samples) + (0.2 + 0.1 * I) / 86400);

    struct
    {
        bool Raw;
        int First, Last;
    } const Cases[] = {{false, 1, Samples}, {true, 1, Samples}, {false, 16000, 40000}, {false, 1, 16385}};
    for (const auto& C : Cases) {
        QByteArray Text[2];
        for (int T = 0; T < 2; ++T) {
            S.D.Reports().ExportThreads = T == 0 ? 1 : 3;
            const QString Out = S.File(QString("threads%1.txt").arg(T));
            ASSERT_TRUE(S.D.Reports().ExportText(Out, C.First, C.Raw, C.Last));
            Text[T] = ReadAll(Out);
        }
        ASSERT_EQ(Text[1], Text[0]) << C.Raw << " " << C.First << " " << C.Last;
        const auto Rows = TableOf(Text[0]);
        ASSERT_EQ(int(Rows.size()), 1 + C.Last - C.First + 1);
        auto CellOf = [&](int Sample) { return Rows[size_t(Sample - C.First + 1)].last(); };
        // comments 4, 5 and 6 share sample 16384; 7 and 8 the last one, where 8 finds no line
        if (C.First <= Shared && C.Last >= Shared + 2) {
            EXPECT_EQ(
                QStringList({CellOf(Shared - 1), CellOf(Shared), CellOf(Shared + 1), CellOf(Shared + 2)}),
                QStringList({"", "4", "5", "6"}));
        }
        if (C.Last == Samples) {
            EXPECT_EQ(CellOf(Samples), "7");
        }
        EXPECT_FALSE(Text[0].contains("\t8\r\n"));
    }
}

// The time column against the date-time helper: whole seconds from starts on
// the boundaries of a day, a month, a year and leap days, starts a fraction
// of a millisecond either side of rounding to the next one, and instants
// before the epoch and outside the dates.
TEST(TextExport, TimeOfDayTextIsTheDateTimeHelpers)
{
    constexpr double Second = 1.0 / 86400, MSec = Second / 1000;
    const TDateTime Starts[] = {
        EncodeDate(2026, 3, 4) - 3 * Second,
        EncodeDate(2026, 2, 1) - 2 * Second,
        EncodeDate(2027, 1, 1) - 1 * Second,
        EncodeDate(2024, 2, 29) - 1 * Second,
        EncodeDate(2024, 3, 1) - 1 * Second,
        EncodeDate(2100, 3, 1) - 1 * Second,
        EncodeDate(2026, 3, 4) + 0.4999 * MSec,
        EncodeDate(2026, 3, 4) + 0.5 * MSec,
        EncodeDate(2026, 3, 4) - 0.5 * MSec,
        EncodeDate(2026, 3, 4) + 999.5 * MSec,
        EncodeDate(2026, 3, 4) + 59999.5 * MSec,
        EncodeDate(2026, 3, 4) + 86399.4999 * Second,
        EncodeDate(1899, 12, 29) + 0.25,
        -700000.5,
        2958465.9,
    };
    for (TDateTime Start : Starts) {
        for (int S = 0; S < 200; ++S) {
            const TDateTime T = Start + S * Second;
            std::string Text;
            AppendTimeOfDay(Text, T);
            ASSERT_EQ(QString::fromStdString(Text), FormatDateTime("hh:nn:ss", T)) << std::hexfloat << T;
        }
    }
    // Instants on and next to the half millisecond, over a century.
    std::mt19937_64 Rng(11);
    std::uniform_int_distribution<qint64> MSecs(0, qint64(36525) * 86400000);
    for (int I = 0; I < 100000; ++I) {
        double T = (double(MSecs(Rng)) + 0.5) / 86400000.0;
        for (int K = I % 5 - 2; K != 0; K += K > 0 ? -1 : 1)
            T = std::nextafter(T, K > 0 ? 1e300 : -1e300);
        std::string Text;
        AppendTimeOfDay(Text, T);
        ASSERT_EQ(QString::fromStdString(Text), FormatDateTime("hh:nn:ss", T)) << std::hexfloat << T;
    }
    for (double T : {double(NAN), double(INFINITY), -double(INFINITY), -1e9, 1e9}) {
        std::string Text;
        AppendTimeOfDay(Text, T);
        EXPECT_EQ(QString::fromStdString(Text), FormatDateTime("hh:nn:ss", T)) << T;
    }
}

// Cells far longer than a line's usual room (numbers beyond the fast text,
// a format of its own) grow the block being written; written by several
// threads it is the file of one, each cell as the formatter writes it.
TEST(TextExport, LongCellsGrowTheBlockTheyAreWrittenIn)
{
    TReportSession S;
    S.D.Views().GPSPanelVisible = false;
    // a literal longer than a line's usual room
    const QString Long = "#.######E+ '" + QString(180, 'x') + "'";
    S.Fluo->FormatStr = Long;
    constexpr int Samples = 40000;
    const double Values[] = {1e300, -3.5e250, 12.5, 2e299, 7e18, -0.004, double(NAN), -1e280};
    for (int N = TReportSession::Samples + 1; N <= Samples; ++N) {
        S.Pressure->Add(Values[N % 8], quint32(N), 1, false);
        S.Fluo->Add(Values[(N + 1) % 8] / 7, quint32(N), 1, false);
    }
    S.D.SampleCount = Samples;
    QByteArray Text[2];
    for (int T = 0; T < 2; ++T) {
        S.D.Reports().ExportThreads = T == 0 ? 1 : 3;
        const QString Out = S.File(QString("long%1.txt").arg(T));
        ASSERT_TRUE(S.D.Reports().ExportData(Out));
        Text[T] = ReadAll(Out);
    }
    ASSERT_EQ(Text[1], Text[0]);
    const auto Rows = TableOf(Text[0]);
    ASSERT_EQ(int(Rows.size()), 1 + Samples);
    for (int N = TReportSession::Samples + 1; N <= Samples; N += 97) {
        const QStringList& R = Rows[size_t(N)];
        ASSERT_EQ(R[0], FormatDateTime("hh:nn:ss", S.SampleTime(N)));
        ASSERT_EQ(R[1], FormatFloatDot("0.00", Values[N % 8])) << N;
        ASSERT_EQ(R[2], FormatFloatDot(Long, Values[(N + 1) % 8] / 7)) << N;
    }
}

} // namespace
