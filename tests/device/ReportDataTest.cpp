// The device's reports: the data sets of the calibration, data and raw data
// reports over a small session laid out with the shipped templates, the
// missing template, the stop on a re-connection, and the protocol fields.

#include "ReportSessionFixture.h"
#include "interfaces/QKDeviceUi.h"
#include "interfaces/QKReportPreviewIntf.h"
#include "report/QKdmPrint.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Keeps what the print module shows: every page's texts.
class TCapturePreview : public TQKReportPreviewIntf
{
  public:
    // OnShow runs before the preparation, so a test can stop the report while it is shown and
    // before its pages are made. The texts are copied out page by page, which lets the tests read
    // them after the print call has returned. Pages holds the latest report only, while Shown
    // counts on.
    void ShowPreview(TQKReport& Report, const QString& Caption) override
    {
        ++Shown;
        this->Caption = Caption;
        if (OnShow)
            OnShow(Report);
        Report.PrepareReport();
        Pages.clear();
        for (int I = 0; I < Report.PageCount(); ++I)
            Pages.push_back(Report.Page(I).Texts());
    }
    void ClosePreview() override { ++Closed; }
    // Joins the pages in order, for tests that don't care where a page breaks.
    QStringList AllTexts() const
    {
        QStringList L;
        for (const QStringList& P : Pages)
            L += P;
        return L;
    }
    int Shown = 0, Closed = 0;
    QString Caption;
    std::vector<QStringList> Pages;
    std::function<void(TQKReport&)> OnShow;
};

// Keeps the last message the device writes to its info panel, so a test can read it back.
class TPanel : public TQKTextPanel
{
  public:
    void SetText(const QString& T) override { Text_ = T; }
    QString Text() const override { return Text_; }
    QString Text_;
};

class ReportDataTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The templates are copied into the session's own folder, so a test can remove one without
        // touching the shipped files.
        for (const char* Name : {"CS.fr3", "D.fr3", "SC.fr3"})
            QFile::copy(QDir(VELMORA_SOURCE_DATA).filePath(Name), S.File(Name));
        S.D.Reports().ReportPreview = &Preview;
        S.D.InfoPanel = &Panel;
    }
    void TearDown() override
    {
        // Preview and Panel are declared after S and so destroyed before it. Clearing the pointers
        // here keeps the device from holding dangling ones while it is torn down.
        S.D.Reports().ReportPreview = nullptr;
        S.D.InfoPanel = nullptr;
    }
    TReportSession S;
    TCapturePreview Preview;
    TPanel Panel;
};

TEST_F(ReportDataTest, CalibrationReportCountsCoefficientsOnAcrossRanges)
{
    S.D.Reports().PrintConfiguration();
    ASSERT_EQ(Preview.Shown, 1);
    // The print module exists only while a report runs; once the call returns the pointer is null
    // again.
    EXPECT_EQ(S.D.Reports().PrintModule, nullptr);
    const QStringList T = Preview.AllTexts();
    const int Fluo = T.indexOf(QString::fromUtf8("Chlorophyll [µg/l]"));
    ASSERT_GE(Fluo, 0) << T.join('|').toStdString();
    // Two coefficients per range: the first range has cal0 and cal1, and the second goes on with
    // cal2 and cal3 instead of starting at cal0 again.
    EXPECT_EQ(T.mid(Fluo + 1, 10),
              QStringList({"Range 1: 0.000 to 10.000", "cal0:", "5E-1", "cal1:", "1E-3",
                           "Range 2: 0.000 to 100.000", "cal2:", "2E+0", "cal3:", "1E-2"}));
    EXPECT_TRUE(T.contains("Travona Sea One IdentNo.: 1001"));
}

TEST_F(ReportDataTest, DataReportLeavesGapsEmptyAndEndsWithGPSColumns)
{
    S.D.Reports().PrintMeasuredData();
    ASSERT_EQ(Preview.Pages.size(), 1u);
    const QStringList T = Preview.Pages[0];
    EXPECT_TRUE(T.contains("Start: 2026-03-04 10:00:01     End: 2026-03-04 10:00:06"));
    const QStringList Heads = {"Pressure [dbar]", QString::fromUtf8("Chlorophyll [µg/l]"),
                               "Latitude",        "Longitude",
                               "UTC Date",        "UTC Time"};
    const int H = T.indexOf(Heads[0]);
    ASSERT_GE(H, 0);
    EXPECT_EQ(T.mid(H, 6), Heads);
    // Rows: time and six cells each.
    const int R1 = T.indexOf("10:00:01");
    ASSERT_GE(R1, 0);
    // The row's first cell is the sample's local time, 10:00:01, and its last the GPS time in UTC,
    // 09:00:01, an hour earlier in this session.
    EXPECT_EQ(T.mid(R1, 7), QStringList({"10:00:01", "1.23", "0.500", "54\u00B010'18.09'' N",
                                         "10\u00B005'0.60'' E", "2026-03-04", "09:00:01"}));
    const int Gap = T.indexOf("10:00:04");
    // A gap sample keeps its row and its time, with all six value cells empty.
    EXPECT_EQ(T.mid(Gap, 7), QStringList({"10:00:04", "", "", "", "", "", ""}));
}

TEST_F(ReportDataTest, RawReportShowsARangesWordOnlyInItsColumn)
{
    // With the GPS panel hidden a row is expected to be the time and three raw words, hence the
    // four texts compared below.
    S.D.Views().GPSPanelVisible = false;
    S.D.Reports().PrintMeasuredRawData();
    ASSERT_EQ(Preview.Pages.size(), 1u);
    const QStringList T = Preview.Pages[0];
    const int H = T.indexOf("P raw");
    ASSERT_GE(H, 0);
    EXPECT_EQ(T.mid(H, 3), QStringList({"P raw", "Fluo 1", "Fluo 2"}));
    // The channel has one raw column per range. This sample's word 2002 belongs to the second
    // range, so the cell under Fluo 1 stays empty.
    EXPECT_EQ(T.mid(T.indexOf("10:00:03"), 4), QStringList({"10:00:03", "1002", "", "2002"}));
    EXPECT_EQ(T.mid(T.indexOf("10:00:04"), 4), QStringList({"10:00:04", "", "", ""}));
    // The raw columns live only while the report runs.
    EXPECT_TRUE(S.D.Reports().RawColumns.isEmpty());
}

TEST_F(ReportDataTest, TitleFieldsTakeTheirColumnFromTheThirdCharacter)
{
    // The columns count from 0 in the data report's order: Pressure, Chlorophyll, Latitude,
    // Longitude, so Ti3 is Longitude. T01x has a digit in third place but not the Ti prefix, Ti is
    // too short, and Ti9 lies past the last column; these give an empty title.
    TdmPrint M;
    M.Device = &S.D.Reports();
    struct
    {
        const char* Field;
        const char* Title;
    } const Cases[] = {{"Ti0", "Pressure [dbar]"},
                       {"Ti3", "Longitude"},
                       {"HeaderTitle", ""},
                       {"Ti", ""},
                       {"T01x", ""},
                       {"Ti9", ""}};
    for (const auto& C : Cases) {
        // A value set beforehand shows that the getter writes an empty string for a field it can't
        // resolve, rather than leaving the old text.
        QString V = "unchanged";
        M.dsMainGetValue(C.Field, V);
        EXPECT_EQ(V, C.Title) << C.Field;
    }
}

TEST_F(ReportDataTest, MissingTemplatePrintsNothingAndSaysWhich)
{
    QFile::remove(S.File("D.fr3"));
    S.D.Reports().PrintMeasuredData();
    // The preview is never opened; the only sign of the failure is the message naming the
    // template.
    EXPECT_EQ(Preview.Shown, 0);
    EXPECT_TRUE(Panel.Text_.contains("D.fr3")) << Panel.Text_.toStdString();
}

TEST_F(ReportDataTest, ReconnectionStopsThePreparationAndClosesThePreview)
{
    // Starts as false, so the test also fails if the callback isn't called or leaves early at its
    // assertion.
    bool StoppedWhileShown = false;
    Preview.OnShow = [&](TQKReport& R) {
        ASSERT_NE(S.D.Reports().PrintModule, nullptr);
        // Called from inside the preview, while the print module still exists. It has to mark the
        // running report as terminated and close the preview once.
        S.D.Reports().StopReports();
        StoppedWhileShown = R.Terminated();
    };
    S.D.Reports().PrintConfiguration();
    EXPECT_TRUE(StoppedWhileShown);
    EXPECT_EQ(Preview.Closed, 1);
    S.D.Reports().StopReports(); // nothing runs any more
    EXPECT_EQ(Preview.Closed, 1);
}

// ---------------- protocol reports ----------------

QString Field(TdmPrint& M, void (TdmPrint::*Get)(const QString&, QString&), const QString& Name)
{
    // A getter that leaves its argument alone shows up as this text in the comparison.
    QString V = "unchanged";
    (M.*Get)(Name, V);
    return V;
}

TEST(ProtocolReport, Zov140InMetresConvertsDepthsButNotTheZeroOffset)
{
    TQKDevice D;
    D.IdentNo = 77;
    TdmPrint M;
    M.Device = &D.Reports();
    // These mode bits select metres; with Mode 0 further down the unit is dbar.
    M.Row140.Mode = 0x80 | 0x40;
    M.German = true;
    // Depths are held in dbar and converted for printing: 100 becomes 101.97 m and MaxOD140's 200
    // becomes 203.94 m. The zero offset of 1.5 is printed as 1.50 whatever the unit.
    M.Row140.StartDepth = 100;
    M.Row140.ZeroOffset = 1.5f;
    // Both flags are set, so Mess joins two fault texts with a slash.
    M.Row140.Flags = 0x02 | 0x08;
    M.MaxOD140 = 200;
    M.Row140.StartTime = EncodeDate(2026, 5, 6) + EncodeTime(8, 9, 10, 0);
    // The depth unit is settled here, before fields are read, so it is called again after Mode
    // changes below.
    M.DoBeforePrint140();
    EXPECT_EQ(M.DepthUnit, "[m]");
    const auto G = &TdmPrint::ds140GetValue;
    struct
    {
        const char* Name;
        QString Value;
    } const Cases[] = {
        {"StartD", "101.97"},
        {"ZeroP", "1.50"},
        {"StartDBez", "Starttiefe [m] (Beginn der Probennahme)"},
        {"MaxODBez", "Maximale Einsatztiefe [m]"},
        {"MaxOD", "203.94"},
        {"Day", "06.05.2026"},
        {"StartT", "08:09:10"},
        {"IDNr", "77"},
        {"Mess", QString::fromUtf8("v_max überschritten / Akku leer")},
        {"Unknown", ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Field(M, G, C.Name), C.Value) << C.Name;
    M.German = false;
    M.Row140.Mode = 0;
    M.DoBeforePrint140();
    EXPECT_EQ(Field(M, G, "Mess"), "v_max exceeded / battery discharged");
    EXPECT_EQ(Field(M, G, "MaxODBez"), "Maximum Operational Depth [dbar]");
    EXPECT_EQ(Field(M, G, "StartD"), "100.00");
    EXPECT_EQ(Field(M, G, "Day"), "2026-05-06");
    // Mess follows the flags at the time of reading; no further DoBeforePrint140 is needed.
    M.Row140.Flags = 0;
    EXPECT_EQ(Field(M, G, "Mess"), "operation o.k.");
}

TEST(ProtocolReport, Zov155TimeProgrammeHasNoNominalDepths)
{
    TdmPrint M;
    // Mode 2 is the time programme: the nominal start time and run time are printed and the
    // nominal depths become a dash, even though StartDepth is set. The actual depth is printed all
    // the same.
    M.SamplingMode = 2;
    M.Row155.StartDepth = 10;
    M.Row155.StartDepthActual = 11;
    M.Row155.StartTimeNominal = EncodeTime(12, 30, 0, 0);
    M.Row155.RuntimeNominal = EncodeTime(0, 5, 0, 0);
    M.Row155.Filling = 87;
    M.DoBeforePrint155();
    const auto G = &TdmPrint::ds155GetValue;
    EXPECT_EQ(Field(M, G, "StartD_S"), "-");
    EXPECT_EQ(Field(M, G, "EndD_S"), "-");
    EXPECT_EQ(Field(M, G, "StartD_I"), "11.00");
    EXPECT_EQ(Field(M, G, "StartT_S"), "12:30:00");
    EXPECT_EQ(Field(M, G, "RunT_S"), "00:05:00");
    EXPECT_EQ(Field(M, G, "Filling"), "87");
    EXPECT_EQ(Field(M, G, "SamplingMode"), "Time Programming");
    // Both languages give the run time's format as it is printed.
    EXPECT_EQ(Field(M, G, "RunTBez"), "Runtime [hh:mm:ss] (Runtime of Sampling)");
    M.German = true;
    EXPECT_EQ(Field(M, G, "RunTBez"), "Laufzeit [hh:mm:ss] (Dauer der Probennahme)");
    // Mode 1 turns it round: the nominal depth of 10 is printed and the nominal start time becomes
    // a dash.
    M.SamplingMode = 1;
    EXPECT_EQ(Field(M, G, "StartD_S"), "10.00");
    EXPECT_EQ(Field(M, G, "StartT_S"), "-");
}

TEST(ProtocolReport, Tovr156FlagsChooseTheTexts)
{
    // Each row gives the mode and state bits and the five texts they lead to. Mode 0x20 drops the
    // flushing cycle and with it the flush start pressure. Mode 0x04 alone prints the nominal
    // injection pressure, but together with 0x0A it gives a dash. State texts carry their own
    // leading blank, so the doubled spaces in the expected strings matter.
    struct
    {
        quint8 Mode, State;
        const char* Mess1;
        const char* Mess2;
        const char* StartPFl_I;
        const char* StartTFl_S;
        const char* PIn_S;
    } const Cases[] = {
        {0x00, 0x00, "Flushing Cycle with Double Volume  |  No Early Flushing Cycle", "operation o.k.", "3.5",
         "-", "-"},
        {0x20, 0x04, "No Flushing Cycle", " operation failed", "-", "-", "-"},
        {0x42 | 0x08, 0x00, "Flushing Cycle with Single Volume  |  Early Flushing Cycle", "operation o.k.",
         "3.5", "01:02:00", "-"},
        {0x0A | 0x04, 0x01 | 0x08 | 0x10, "Flushing Cycle with Double Volume  |  Early Flushing Cycle",
         "External Triggering  |   battery discharged sampler manually deactivated", "3.5", "-", "-"},
        {0x04, 0x00, "Flushing Cycle with Double Volume  |  No Early Flushing Cycle", "operation o.k.", "3.5",
         "-", "20.3"},
    };
    for (const auto& C : Cases) {
        // A fresh module for each row, so no text can depend on the row before.
        TdmPrint M;
        M.Row156.Mode = C.Mode;
        M.Row156.State = C.State;
        M.Row156.FlushStartPressure = 3.5f;
        M.Row156.FlushStartTimeNominal = EncodeTime(1, 2, 0, 0);
        // Exactly halfway between two printed values; the expected 20.3 pins the rounding upwards.
        M.Row156.InjectionPressureNominal = 20.25f;
        const auto G = &TdmPrint::ds156GetValue;
        // Converted to int so that a failure prints the mode as a number, 0x4A as 74, and not as a
        // character.
        SCOPED_TRACE(int(C.Mode));
        EXPECT_EQ(Field(M, G, "Mess1"), C.Mess1);
        EXPECT_EQ(Field(M, G, "Mess2"), C.Mess2);
        EXPECT_EQ(Field(M, G, "StartPFl_I"), C.StartPFl_I);
        EXPECT_EQ(Field(M, G, "StartTFl_S"), C.StartTFl_S);
        EXPECT_EQ(Field(M, G, "PIn_S"), C.PIn_S);
        EXPECT_EQ(Field(M, G, "StartPFl_S"), "");
        EXPECT_EQ(Field(M, G, "Ueberschr"), "TOVRINDAL (TOVR)");
    }
}

} // namespace
