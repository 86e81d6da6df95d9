// The band-report layer: templates read, bands laid out into pages over data
// sets, cross columns split across pages, preparation in steps and stopped,
// and the shipped templates laid out with fake data sets.

#include "report/QKReport.h"
#include "report/QKReportPainter.h"
#include "report/QKUserDataSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace {

// A data set whose every field reads "<field><record>".
std::unique_ptr<TQKUserDataSet> Numbered(const QString& Name, int Count)
{
    auto D = std::make_unique<TQKUserDataSet>(Name);
    D->RangeEndCount = Count;
    TQKUserDataSet* P = D.get();
    D->OnGetValue = [P](const QString& Field, QString& V) { V = Field + QString::number(P->RecNo()); };
    return D;
}

TQKReportTemplate Parse(const QByteArray& Xml)
{
    TQKReportTemplate T;
    QString Error;
    EXPECT_TRUE(TQKReportTemplate::Parse(Xml, T, Error)) << Error.toStdString();
    return T;
}

// 100 mm of page height: 10 top + 10 bottom margin, 10 header, 10 footer, so 60 mm for rows.
const QByteArray ListTemplate =
    R"(<report name="L"><page width="100" height="100" left="5" top="10" right="5" bottom="10">
  <pageheader height="10"><text left="0" top="0" width="90" height="10">Head [Page#]</text></pageheader>
  <masterdata dataset="dsA" height="10"><text width="90" height="10">[dsA."Name"]</text></masterdata>
  <pagefooter height="10"><text width="90" height="10">Foot</text></pagefooter>
</page></report>)";

TEST(ReportLayout, RowsFillPagesWithHeaderAndFooterOnEach)
{
    struct
    {
        int Records, Pages, RowsOnLast;
    } const Cases[] = {{0, 1, 0}, {1, 1, 1}, {6, 1, 6}, {7, 2, 1}, {13, 3, 1}};
    for (const auto& C : Cases) {
        auto A = Numbered("dsA", C.Records);
        TQKReport R;
        R.SetTemplate(Parse(ListTemplate));
        R.AddDataSet(A.get());
        ASSERT_TRUE(R.PrepareReport());
        ASSERT_EQ(R.PageCount(), C.Pages) << C.Records;
        const TQKReportPage Last = R.Page(C.Pages - 1);
        const QStringList T = Last.Texts();
        ASSERT_EQ(T.size(), C.RowsOnLast + 2) << C.Records;
        EXPECT_EQ(T.first(), "Head " + QString::number(C.Pages));
        EXPECT_EQ(T.last(), "Foot");
        if (C.RowsOnLast > 0) {
            EXPECT_EQ(T[T.size() - 2], "Name" + QString::number(C.Records - 1));
        }
    }
}

TEST(ReportLayout, NestedBandsFollowTheRecordCountsTheMovesSet)
{
    // Master records 0..2 have 1, 2, 3 detail records; each master has a footer.
    const QByteArray Xml = R"(<report><page width="100" height="60" left="0" top="0" right="0" bottom="0">
      <masterdata dataset="dsM" height="10"><text width="50" height="10">M[dsM."F"]</text>
        <detaildata dataset="dsD" height="10"><text width="50" height="10">D[dsD."F"]</text></detaildata>
        <footer height="10"><text width="50" height="10">end</text></footer>
      </masterdata></page></report>)";
    auto M = Numbered("dsM", 3);
    auto D = Numbered("dsD", 0);
    auto Move = [&] { D->RangeEndCount = M->RecNo() + 1; };
    M->OnFirst = M->OnNext = Move;
    TQKReport R;
    R.SetTemplate(Parse(Xml));
    R.AddDataSet(M.get());
    R.AddDataSet(D.get());
    ASSERT_TRUE(R.PrepareReport());
    // M0 D0 M1 D0 D1 M2 | D0 D1 D2 end: six bands of 10 mm per page.
    ASSERT_EQ(R.PageCount(), 2);
    EXPECT_EQ(R.Page(0).Texts(), QStringList({"MF0", "DF0", "MF1", "DF0", "DF1", "MF2"}));
    // The second page starts inside master 2 and still sees its three details.
    EXPECT_EQ(R.Page(1).Texts(), QStringList({"DF0", "DF1", "DF2", "end"}));
    // Pages are laid out on demand in any order.
    EXPECT_EQ(R.Page(0).Texts().size(), 6);
}

TEST(ReportLayout, CrossColumnsThatDoNotFitContinueOnFurtherPages)
{
    // 40 mm for columns of 20 mm after a 20 mm time column: two per page.
    const QByteArray Xml = R"(<report><page width="60" height="100" left="0" top="0" right="0" bottom="0">
      <masterdata dataset="dsData" height="10">
        <text width="20" height="10">[dsData."Time"]</text>
        <text left="20" width="20" height="10" cross="dsRow">[dsRow."C"][dsData."V"]</text>
      </masterdata></page></report>)";
    auto Data = Numbered("dsData", 12);
    auto Row = Numbered("dsRow", 5);
    TQKReport R;
    R.SetTemplate(Parse(Xml));
    R.AddDataSet(Data.get());
    R.AddDataSet(Row.get());
    ASSERT_TRUE(R.PrepareReport());
    // 10 rows per page, 2 row pages, 3 column pages each (2 + 2 + 1 columns).
    ASSERT_EQ(R.PageCount(), 6);
    const QStringList P1 = R.Page(1).Texts();
    ASSERT_EQ(P1.size(), 10 * 3);
    EXPECT_EQ(P1.mid(0, 3), QStringList({"Time0", "C2V0", "C3V0"}));
    const TQKReportPage P5 = R.Page(5);
    EXPECT_EQ(P5.Texts(), QStringList({"Time10", "C4V10", "Time11", "C4V11"}));
    EXPECT_DOUBLE_EQ(P5.Items[1].Rect.left(), 20);
}

TEST(ReportLayout, PreparationRunsInStepsAndStops)
{
    auto A = Numbered("dsA", 6000); // 1000 pages
    TQKReport R;
    R.SetTemplate(Parse(ListTemplate));
    R.AddDataSet(A.get());
    R.StartPreparation();
    EXPECT_FALSE(R.PrepareStep(1));
    ASSERT_EQ(R.PageCount(), 1);
    EXPECT_EQ(R.Page(0).Texts().at(1), "Name0");
    EXPECT_FALSE(R.PrepareStep(10));
    // A page laid out between the steps does not disturb the walk.
    EXPECT_EQ(R.Page(3).Texts().at(1), "Name18");
    EXPECT_FALSE(R.PrepareStep(10));
    EXPECT_EQ(R.PageCount(), 21);
    EXPECT_EQ(R.Page(20).Texts().at(1), "Name120");
    R.Terminate();
    EXPECT_TRUE(R.PrepareStep(10));
    EXPECT_EQ(R.PageCount(), 21);
    EXPECT_FALSE(R.Prepared());
}

TEST(ReportLayout, BrokenTemplatesAreRefusedWithAReason)
{
    const QByteArray Cases[] = {"", "<report>", "<notareport/>", "<report></report>", "\xff\xfe<report"};
    for (const QByteArray& Xml : Cases) {
        TQKReportTemplate T;
        QString Error;
        EXPECT_FALSE(TQKReportTemplate::Parse(Xml, T, Error)) << Xml.toStdString();
        EXPECT_FALSE(Error.isEmpty());
    }
    TQKReport R;
    EXPECT_FALSE(R.LoadFromFile("/nonexistent/D.fr3"));
    EXPECT_FALSE(R.HasTemplate());
    R.StartPreparation();
    EXPECT_TRUE(R.PrepareStep(1));
    EXPECT_EQ(R.PageCount(), 0);
}

TEST(ReportLayout, ExpressionsMixLiteralsFieldsAndPageNumbers)
{
    const auto S = TQKReportTemplate::ParseExpression(R"(a [ds."F 1"] b [Page#][x] [ds.F])");
    ASSERT_EQ(S.size(), 5u);
    EXPECT_EQ(S[0].Text, "a ");
    EXPECT_EQ(S[1].Kind, TQKTextSegment::Field);
    EXPECT_EQ(S[1].DataSet, "ds");
    EXPECT_EQ(S[1].Text, "F 1");
    EXPECT_EQ(S[2].Text, " b ");
    EXPECT_EQ(S[3].Kind, TQKTextSegment::PageNumber);
    EXPECT_EQ(S[4].Text, "[x] [ds.F]");
}

// ---------------- shipped templates ----------------

struct TShipped
{
    const char* File;
    std::vector<std::pair<QString, int>> Sets; // name, records
    int Pages;
    QStringList Texts; // runs expected on the first page
};

TEST(ReportLayout, ShippedTemplatesLayOutTheirDataSets)
{
    const TShipped Cases[] = {
        // Ten columns narrow to fit across the page; fourteen do not even then.
        {"D.fr3",
         {{"dsMain", 1}, {"dsData", 100}, {"dsRow", 10}},
         3,
         {"DataTitle10", "Oben9", "Time0", "Data9"}},
        {"D.fr3",
         {{"dsMain", 1}, {"dsData", 100}, {"dsRow", 14}},
         3 * 2,
         {"DataTitle10", "Oben10", "Time0", "Data10"}},
        {"CS.fr3", {{"dsMain", 1}, {"dsComponent", 3}, {"dsRange", 2}, {"dsCal", 2}}, 1, {"Name0", "Value1"}},
        {"SC.fr3", {{"dsScheduleHeader", 1}, {"dsScheduleData", 60}}, 2, {"CompName0", "Head50", "Data50"}},
        {"140.fr3", {{"ds140", 1}}, 1, {"Ueberschr0", "MaxODBez0:", "Zeile50", "EndT0"}},
        {"155.fr3", {{"ds155", 1}}, 1, {"RunT_S0", "RunT_I0", "Filling0", "SamplingMode0"}},
        {"156.fr3", {{"ds156", 1}}, 1, {"Mess10", "Mess20", "TIn_S0", "MaxP0"}},
    };
    for (const TShipped& C : Cases) {
        SCOPED_TRACE(C.File);
        std::vector<std::unique_ptr<TQKUserDataSet>> Sets;
        TQKReport R;
        ASSERT_TRUE(R.LoadFromFile(QDir(VELMORA_SOURCE_DATA).filePath(C.File)))
            << R.LastError().toStdString();
        for (const auto& [Name, Count] : C.Sets) {
            Sets.push_back(Numbered(Name, Count));
            R.AddDataSet(Sets.back().get());
        }
        ASSERT_TRUE(R.PrepareReport());
        EXPECT_EQ(R.PageCount(), C.Pages);
        const QStringList T = R.Page(0).Texts();
        for (const QString& Run : C.Texts)
            EXPECT_TRUE(T.contains(Run)) << Run.toStdString() << " not in " << T.join('|').toStdString();
    }
}

TEST(ReportLayout, PdfHoldsThePagesTexts)
{
    const QString PdfToText = QStandardPaths::findExecutable("pdftotext");
    if (PdfToText.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto A = Numbered("dsA", 8);
    TQKReport R;
    R.SetTemplate(Parse(ListTemplate));
    R.AddDataSet(A.get());
    R.StartPreparation();
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath("r.pdf");
    QString Error;
    ASSERT_TRUE(SaveReportToPdf(R, Pdf, Error)) << Error.toStdString();
    QProcess P;
    P.start(PdfToText, {"-layout", Pdf, "-"});
    ASSERT_TRUE(P.waitForFinished(30000));
    const QString Text = QString::fromUtf8(P.readAllStandardOutput());
    EXPECT_TRUE(Text.contains("Head 1"));
    EXPECT_TRUE(Text.contains("Head 2"));
    EXPECT_TRUE(Text.contains("Name7"));
    EXPECT_EQ(Text.count(QChar('\f')), 2); // one form feed per page
    // A folder that cannot hold the file is refused.
    EXPECT_FALSE(SaveReportToPdf(R, "/nonexistent/dir/r.pdf", Error));
    EXPECT_FALSE(Error.isEmpty());
}

} // namespace
