#include "MainWindowTestSupport.h"
#include "main/QKRecentFiles.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using TPaths = std::array<QString, TQKRecentFiles::Count>;

TQKRecentFiles Filled(const TPaths& P)
{
    TQKRecentFiles R;
    R.SetPaths(P);
    return R;
}

void ExpectList(const TQKRecentFiles& R, const TPaths& P)
{
    EXPECT_EQ(R.Paths(), P);
    for (int I = 0; I < TQKRecentFiles::Count; ++I)
        EXPECT_EQ(R.Item(I).Visible, !P[I].isEmpty()) << I;
}

struct TChangeCase
{
    const char* Name;
    TPaths Before;
    QString File;
    TPaths After;
};

const TChangeCase ChangeCases[] = {
    {"newest again", {"a", "b", "c", "", "", ""}, "a", {"a", "b", "c", "", "", ""}},
    {"third again", {"a", "b", "c", "d", "", ""}, "c", {"c", "a", "b", "d", "", ""}},
    {"last again", {"a", "b", "c", "d", "e", "f"}, "f", {"f", "a", "b", "c", "d", "e"}},
    {"new into a short list", {"a", "b", "", "", "", ""}, "n", {"n", "a", "b", "", "", ""}},
    {"new into a full list", {"a", "b", "c", "d", "e", "f"}, "n", {"n", "a", "b", "c", "d", "e"}},
    {"new into an empty list", {"", "", "", "", "", ""}, "n", {"n", "", "", "", "", ""}},
    {"case counts", {"a.qkl", "", "", "", "", ""}, "A.qkl", {"A.qkl", "a.qkl", "", "", "", ""}},
};

struct TRemoveCase
{
    const char* Name;
    TPaths Before;
    int Index;
    TPaths After;
};

const TRemoveCase RemoveCases[] = {
    {"middle", {"a", "b", "c", "d", "", ""}, 1, {"a", "c", "d", "", "", ""}},
    {"first of a full list", {"a", "b", "c", "d", "e", "f"}, 0, {"b", "c", "d", "e", "f", ""}},
    {"last shown", {"a", "b", "c", "", "", ""}, 2, {"a", "b", "", "", "", ""}},
    {"the only one", {"a", "", "", "", "", ""}, 0, {"", "", "", "", "", ""}},
};

} // namespace

TEST(MainWindowRecentFilesTest, OpenedFileMovesToTheTop)
{
    for (const TChangeCase& C : ChangeCases) {
        SCOPED_TRACE(C.Name);
        TQKRecentFiles R = Filled(C.Before);
        R.FileChanged(C.File);
        ExpectList(R, C.After);
    }
}

TEST(MainWindowRecentFilesTest, RemovedEntryClosesTheGap)
{
    for (const TRemoveCase& C : RemoveCases) {
        SCOPED_TRACE(C.Name);
        TQKRecentFiles R = Filled(C.Before);
        R.Remove(C.Index);
        ExpectList(R, C.After);
    }
}

TEST(MainWindowRecentFilesTest, NeverMoreThanSixNorTwice)
{
    TQKRecentFiles R;
    const QStringList Files = {"a", "b", "c", "a", "d", "e", "f", "g", "b", "h", "a"};
    for (const QString& F : Files)
        R.FileChanged(F);
    ExpectList(R, {"a", "h", "b", "g", "f", "e"});
}

TEST(MainWindowRecentFilesTest, MissingFileIsRemovedWithMessage)
{
    TMainWindowFixture F;
    TfoMain& M = F.Create();
    const QString Kept = F.Data + "/kept.qkl";
    QFile File(Kept);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    M.Device().OnFileChanged(Kept);
    M.Device().OnFileChanged(F.Data + "/gone.qkl");
    ASSERT_EQ(M.RecentItems[0]->text(), F.Data + "/gone.qkl");
    M.RecentItems[0]->trigger();
    EXPECT_EQ(F.Messages, QStringList({"File not found\r\n\"" + F.Data + "/gone.qkl\""}));
    EXPECT_EQ(M.RecentItems[0]->text(), Kept);
    EXPECT_FALSE(M.RecentItems[1]->isVisible());
    EXPECT_TRUE(F.Ops.Calls.isEmpty());
    M.RecentItems[0]->trigger();
    EXPECT_EQ(F.Ops.Calls, QStringList({"OpenLogFile " + Kept}));
}

TEST(MainWindowRecentFilesTest, RecentFilesAreSavedWithTheWindow)
{
    TMainWindowFixture F;
    {
        TfoMain& M = F.Create();
        M.Device().OnFileChanged("/x/one.qkl");
        M.Device().OnFileChanged("/x/two.qkl");
        M.SaveToIni();
        F.Main.reset();
    }
    TfoMain& M = F.Create();
    EXPECT_EQ(M.RecentItems[0]->text(), "/x/two.qkl");
    EXPECT_EQ(M.RecentItems[1]->text(), "/x/one.qkl");
    EXPECT_FALSE(M.RecentItems[2]->isVisible());
}
