#include "MigrationTreeFixture.h"
#include "QKFolderMerge.h"
#include "QKMigration.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct TMigrationCase
{
    const char* Name;
    QStringList Before;
    QStringList After;
    int Moved, Kept, Failures;
};

const std::vector<TMigrationCase> MigrationCases = {
    {"a fresh tree: the data folder is made, nothing else happens",
     {"prefix/bin/Velmora3=exe"},
     {"data/", "prefix/bin/Velmora3=exe"},
     0,
     0,
     0},
    {"an old installation moves whole",
     {"old/Logfiles/TRV_7/Online/a.qkl=log", "old/Logfiles/TRV_7/Online/a.qkc=comments",
      "old/Simulations/SIM_TRV 7.qks=sim", "old/Velmora3.INI=ini", "old/Header.txt=header",
      "old/CS.rtm=template", "old/unrelated.txt=stays"},
     {"data/CS.rtm=template", "data/Header.txt=header", "data/Logfiles/TRV_7/Online/a.qkc=comments",
      "data/Logfiles/TRV_7/Online/a.qkl=log", "data/Simulations/SIM_TRV 7.qks=sim", "data/Velmora3.INI=ini",
      "old/unrelated.txt=stays"},
     6,
     0,
     0},
    {"Velmora3.INI in both places: both kept",
     {"old/Velmora3.INI=old", "data/Velmora3.INI=new"},
     {"data/Velmora3.INI=new", "old/Velmora3.INI=old"},
     0,
     1,
     0},
    {"logs in both: merged, the data folder's file kept, the old one left behind",
     {"old/Logfiles/TRV_7/a.qkl=old a", "old/Logfiles/TRV_7/b.qkl=old b", "old/Logfiles/KLD_1/c.qkl=old c",
      "data/Logfiles/TRV_7/a.qkl=new a"},
     {"data/Logfiles/KLD_1/c.qkl=old c", "data/Logfiles/TRV_7/a.qkl=new a", "data/Logfiles/TRV_7/b.qkl=old b",
      "old/Logfiles/TRV_7/a.qkl=old a"},
     2,
     1,
     0},
    {"links are moved as links, never followed; a linked Simulations gives its folder's files",
     {"old/Logfiles/linked->/nowhere/else", "elsewhere/x.qkl=x", "old/Simulations->../elsewhere",
      "data/Simulations/SIM_A.qks=a"},
     {"data/Logfiles/linked->/nowhere/else", "data/Simulations/SIM_A.qks=a", "data/Simulations/x.qkl=x",
      "elsewhere/", "old/Simulations->../elsewhere"},
     2,
     0,
     0},
    {"a data folder's Logfiles that links to a folder takes the old logs into it",
     {"old/Logfiles/TRV_7/a.qkl=a", "data/Logfiles->../logs", "logs/KLD_1/b.qkl=b"},
     {"data/Logfiles->../logs", "logs/KLD_1/b.qkl=b", "logs/TRV_7/a.qkl=a"},
     1,
     0,
     0},
    {"an old Logfiles that links to the data folder's own is left alone",
     {"data/Logfiles/TRV_7/a.qkl=a", "old/Logfiles->../data/Logfiles"},
     {"data/Logfiles/TRV_7/a.qkl=a", "old/Logfiles->../data/Logfiles"},
     0,
     0,
     0},
    {"a link whose target the data folder kept stays beside it",
     {"old/Logfiles/TRV_7/a.qkl=old a", "old/Logfiles/TRV_7/latest.qkl->a.qkl",
      "data/Logfiles/TRV_7/a.qkl=new a"},
     {"data/Logfiles/TRV_7/a.qkl=new a", "old/Logfiles/TRV_7/a.qkl=old a",
      "old/Logfiles/TRV_7/latest.qkl->a.qkl"},
     0,
     1,
     1},
    {"a file where the data folder has a folder stays",
     {"old/Logfiles=a file", "data/Logfiles/TRV_7/a.qkl=a"},
     {"data/Logfiles/TRV_7/a.qkl=a", "old/Logfiles=a file"},
     0,
     1,
     0},
    {"a folder where the data folder has a file is left",
     {"old/Simulations/SIM_A.qks=a", "data/Simulations=a file"},
     {"data/Simulations=a file", "old/Simulations/SIM_A.qks=a"},
     0,
     0,
     1},
    {"only the old desktop entry goes",
     {"Desktop/Velmora3.desktop=old entry", "prefix/share/applications/velmora3.desktop=new entry",
      "Desktop/velmora3.desktop=the user's own"},
     {"Desktop/velmora3.desktop=the user's own", "data/",
      "prefix/share/applications/velmora3.desktop=new entry"},
     0,
     0,
     0},
};

} // namespace

TEST(MigrationTest, TreeCasesAndTheirSecondRun)
{
    for (const TMigrationCase& C : MigrationCases) {
        SCOPED_TRACE(C.Name);
        TMigrationTree Tree;
        Tree.Write(C.Before);
        TQKFileOps Ops;
        TQKMigrationReport Report;
        ASSERT_EQ(CheckPlaces(Tree.Places()), QString());
        MigrateDataFolders(Tree.Places(), Ops, Report);
        EXPECT_EQ(Tree.Read(), C.After) << Report.Lines.join('\n').toStdString();
        EXPECT_EQ(Report.MovedFiles, C.Moved);
        EXPECT_EQ(Report.KeptFiles, C.Kept);
        EXPECT_EQ(Report.Failures, C.Failures);

        TQKMigrationReport Second;
        MigrateDataFolders(Tree.Places(), Ops, Second);
        EXPECT_EQ(Tree.Read(), C.After);
        EXPECT_EQ(Second.MovedFiles, 0);
        EXPECT_EQ(Second.KeptFiles, C.Kept);
    }
}

TEST(MigrationTest, ReportNamesEachMoveAndEachFileLeftBehind)
{
    TMigrationTree Tree;
    Tree.Write({"old/Logfiles/TRV_7/a.qkl=a", "old/Velmora3.INI=old", "data/Velmora3.INI=new"});
    TQKFileOps Ops;
    TQKMigrationReport Report;
    MigrateDataFolders(Tree.Places(), Ops, Report);
    EXPECT_EQ(Report.Lines, QStringList({
                                "Data folder: " + Tree.Path("data"),
                                "moved   " + Tree.Path("old/Logfiles") + " -> " + Tree.Path("data/Logfiles"),
                                "kept    " + Tree.Path("data/Velmora3.INI") + " (the old " +
                                    Tree.Path("old/Velmora3.INI") + " stays where it is)",
                            }));
    EXPECT_EQ(Report.Summary(),
              "Summary: 1 file moved, 1 file left behind because the data folder has them, 0 failures.");
}

TEST(MigrationTest, AcrossFileSystemsFilesAreCopiedThenRemoved)
{
    TMigrationTree Tree;
    Tree.Write({"old/Logfiles/TRV_7/a.qkl=a", "old/Logfiles/TRV_7/b.qkl=b", "old/Logfiles/link->a.qkl",
                "old/Logfiles/empty/", "old/Velmora3.INI=ini", "data/Logfiles/TRV_7/b.qkl=kept"});
    const QDateTime Stamp = QDateTime::fromString("2020-05-04T03:02:01Z", Qt::ISODate);
    {
        QFile F(Tree.Path("old/Logfiles/TRV_7/a.qkl"));
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        ASSERT_TRUE(F.setFileTime(Stamp, QFileDevice::FileModificationTime));
    }
    TScriptedOps Ops(Tree.Root.path());
    Ops.AcrossFileSystems = true;
    TQKMigrationReport Report;
    MigrateDataFolders(Tree.Places(), Ops, Report);
    EXPECT_EQ(Tree.Read(), QStringList({"data/Logfiles/TRV_7/a.qkl=a", "data/Logfiles/TRV_7/b.qkl=kept",
                                        "data/Logfiles/empty/", "data/Logfiles/link->a.qkl",
                                        "data/Velmora3.INI=ini", "old/Logfiles/TRV_7/b.qkl=b"}))
        << Report.Lines.join('\n').toStdString();
    EXPECT_EQ(QFileInfo(Tree.Path("data/Logfiles/TRV_7/a.qkl")).lastModified(), Stamp);
    EXPECT_EQ(Report.MovedFiles, 3);
    EXPECT_EQ(Report.KeptFiles, 1);
    EXPECT_EQ(Report.Failures, 0);
}

// An old Logfiles that links to a folder on another file system: its files
// are copied in and removed there; the link and its folder stay.
TEST(MigrationTest, ALinkedLogfilesOnAnotherFileSystemGivesItsFilesByCopy)
{
    TMigrationTree Tree;
    Tree.Write({"disk/logs/TRV_7/a.qkl=a", "disk/logs/b.qkl=b", "old/Logfiles->" + Tree.Path("disk/logs"),
                "old/Velmora3.INI=ini"});
    TScriptedOps Ops(Tree.Root.path());
    Ops.AcrossFileSystems = true;
    TQKMigrationReport Report;
    MigrateDataFolders(Tree.Places(), Ops, Report);
    EXPECT_EQ(Tree.Read(),
              QStringList({"data/Logfiles/TRV_7/a.qkl=a", "data/Logfiles/b.qkl=b", "data/Velmora3.INI=ini",
                           "disk/logs/", "old/Logfiles->" + Tree.Path("disk/logs")}))
        << Report.Lines.join('\n').toStdString();
    EXPECT_EQ(Report.MovedFiles, 3);
    EXPECT_EQ(Report.Failures, 0);
    EXPECT_TRUE(Report.Lines.contains(Tree.Path("old/Logfiles") + " is a link to " + Tree.Path("disk/logs") +
                                      ": its entries are moved, the link and the folder stay"))
        << Report.Lines.join('\n').toStdString();
}

// Whichever call fails, it is reported and every file is in exactly one of
// the two places, whole.
TEST(MigrationTest, AFailureInTheMiddleLeavesEveryFileInOnePlace)
{
    const QStringList Before = {"old/Logfiles/TRV_7/a.qkl=a", "old/Logfiles/TRV_7/b.qkl=b",
                                "old/Logfiles/link->a.qkl",   "old/Simulations/SIM_X.qks=x",
                                "old/Velmora3.INI=ini",       "data/Logfiles/TRV_7/c.qkl=c"};
    for (const bool Across : {false, true}) {
        int TotalCalls = 0;
        {
            TMigrationTree Tree;
            Tree.Write(Before);
            TScriptedOps Ops(Tree.Root.path());
            Ops.AcrossFileSystems = Across;
            TQKMigrationReport Report;
            MigrateDataFolders(Tree.Places(), Ops, Report);
            TotalCalls = Ops.Calls;
        }
        for (int FailAt = 1; FailAt <= TotalCalls; ++FailAt) {
            SCOPED_TRACE(QString("across %1, call %2").arg(Across).arg(FailAt).toStdString());
            TMigrationTree Tree;
            Tree.Write(Before);
            TScriptedOps Ops(Tree.Root.path());
            Ops.AcrossFileSystems = Across;
            Ops.FailAt = FailAt;
            TQKMigrationReport Report;
            MigrateDataFolders(Tree.Places(), Ops, Report);
            // An emptied folder that stays behind holds no data.
            if (Ops.FailedCall != "RemoveFolder") {
                EXPECT_EQ(Report.Failures, 1) << Ops.FailedCall.toStdString();
            }
            QStringList Found;
            for (const QString& Line : Tree.Read())
                if (!Line.endsWith('/'))
                    Found << Line.mid(Line.indexOf('/') + 1);
            Found.sort();
            EXPECT_EQ(Found, QStringList({"Logfiles/TRV_7/a.qkl=a", "Logfiles/TRV_7/b.qkl=b",
                                          "Logfiles/TRV_7/c.qkl=c", "Logfiles/link->a.qkl",
                                          "Simulations/SIM_X.qks=x", "Velmora3.INI=ini"}))
                << Report.Lines.join('\n').toStdString();
        }
    }
}

TEST(MigrationTest, BasePathsThatStopTheProgram)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TQKMigrationPlaces&)> Change;
        const char* Error;
    };
    TMigrationTree Tree;
    const std::vector<TCase> Cases = {
        {"empty data folder", [](TQKMigrationPlaces& P) { P.DataFolder.clear(); },
         "The data folder is not known (empty path)"},
        {"relative data folder", [](TQKMigrationPlaces& P) { P.DataFolder = "Velmora3"; },
         "The data folder \"Velmora3\" is not an absolute path"},
        {"empty old folder", [](TQKMigrationPlaces& P) { P.OldFolders << ""; },
         "The old folder is not known (empty path)"},
        {"relative old folder", [](TQKMigrationPlaces& P) { P.OldFolders << "old"; },
         "The old folder \"old\" is not an absolute path"},
        {"data folder in the program folder",
         [&](TQKMigrationPlaces& P) { P.DataFolder = Tree.Path("prefix/bin/data"); },
         "The data folder %1/prefix/bin/data lies in the program's own folder %1/prefix/bin, where nothing "
         "is "
         "moved"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TQKMigrationPlaces P = Tree.Places();
        C.Change(P);
        EXPECT_EQ(CheckPlaces(P), QString(C.Error).replace("%1", Tree.Root.path()));
    }
}

TEST(MigrationTest, AFolderIsNeverMovedIntoItself)
{
    TMigrationTree Tree;
    Tree.Write({"old/Logfiles/a.qkl=a"});
    TQKFileOps Ops;
    TQKMigrationReport Report;
    TQKFolderMerge(Ops, Report).MoveAll({{Tree.Path("old/Logfiles"), Tree.Path("old/Logfiles/inner")}});
    EXPECT_EQ(Report.Failures, 1);
    EXPECT_EQ(Tree.Read(), QStringList({"old/Logfiles/a.qkl=a"}));
}

// A name that is not valid UTF-8 (an older system's 8-bit name) is moved by its
// bytes; where it cannot be moved it is reported as left behind.
TEST(MigrationTest, ANameThatIsNotTextIsMovedByItsBytesOrReportedLeftBehind)
{
    const QByteArray Name("caf\xE9 \xFF.qkl");
    struct TCase
    {
        const char* Name;
        bool Across;
        bool Moved;
    };
    const TCase Cases[] = {{"on one file system", false, true}, {"across file systems", true, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMigrationTree Tree;
        Tree.Write({"old/Logfiles/TRV_7/a.qkl=a", "data/Logfiles/TRV_7/c.qkl=c"});
        const QByteArray Old = QFile::encodeName(Tree.Path("old/Logfiles/TRV_7/")) + Name;
        const QByteArray New = QFile::encodeName(Tree.Path("data/Logfiles/TRV_7/")) + Name;
        {
            const int Fd = ::open(Old.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(Fd, 0);
            ASSERT_EQ(::write(Fd, "8-bit", 5), 5);
            ::close(Fd);
        }
        TScriptedOps Ops(Tree.Root.path());
        Ops.AcrossFileSystems = C.Across;
        TQKMigrationReport Report;
        MigrateDataFolders(Tree.Places(), Ops, Report);
        const QString Lines = Report.Lines.join('\n');
        EXPECT_EQ(::access(New.constData(), F_OK) == 0, C.Moved) << Lines.toStdString();
        EXPECT_EQ(::access(Old.constData(), F_OK) == 0, !C.Moved) << Lines.toStdString();
        EXPECT_EQ(Report.Failures, C.Moved ? 0 : 1) << Lines.toStdString();
        if (!C.Moved) {
            EXPECT_TRUE(Lines.contains("left where it is")) << Lines.toStdString();
        }
        // The file with a text name beside it moves as before.
        EXPECT_TRUE(QFileInfo::exists(Tree.Path("data/Logfiles/TRV_7/a.qkl")));
    }
}
