#include "MainWindowTestSupport.h"
#include "core/QKIniFile.h"
#include "main/QKReadDataFolder.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

struct TDataTxtCase
{
    const char* Name;
    bool WriteDataTxt;
    const char* Contents; // "%1" stands for an existing folder
    bool Ok;
};

const TDataTxtCase DataTxtCases[] = {
    {"first line with CR LF", true, "%1\r\nignored\r\n", true},
    {"first line without line end", true, "%1", true},
    {"first line with LF", true, "%1\nignored", true},
    {"missing folder", true, "%1/missing\r\n", false},
};

} // namespace

TEST(StartUpTest, DataTxtCases)
{
    for (const TDataTxtCase& C : DataTxtCases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Exe;
        const QString Folder = Exe.path() + "/data";
        QDir().mkpath(Folder);
        WriteFile(Exe.path() + "/Data.txt", QString::fromLatin1(C.Contents).arg(Folder).toUtf8());
        const TQKDataFolderResult R = ReadDataFolder(Exe.path());
        EXPECT_EQ(R.Ok, C.Ok);
        if (C.Ok) {
            EXPECT_EQ(R.DataFolder, Folder);
            EXPECT_TRUE(R.Message.isEmpty());
        } else {
            EXPECT_EQ(R.Message, "\"" + R.DataFolder + "\"\r\ndoes not exist\r\nApplication will be closed");
        }
    }
}

TEST(StartUpTest, FirstStartCreatesLogfilesAndSettingsWithDefaults)
{
    TMainWindowFixture F;
    TfoMain& Main = F.Create();
    EXPECT_TRUE(QFileInfo(F.Data + "/Logfiles").isDir());
    EXPECT_TRUE(QFileInfo::exists(F.Data + "/Comments.txt"));
    EXPECT_TRUE(QFileInfo::exists(F.Data + "/Header.txt"));
    ASSERT_TRUE(QFileInfo::exists(F.Data + "/Velmora3.INI"));
    TQKIniFile Ini(F.Data + "/Velmora3.INI");
    const QRect Area = Main.screen()->availableGeometry();
    EXPECT_EQ(Ini.ReadInteger("Main", "Width", -1), Area.width());
    EXPECT_EQ(Ini.ReadInteger("Main", "Left", -1), Area.left());
    EXPECT_EQ(Ini.ReadInteger("Main", "Top", -1), Area.top());
    EXPECT_FALSE(Ini.ValueExists("Main", "Height"));
    for (int I = 1; I <= 6; ++I) {
        EXPECT_TRUE(Ini.ValueExists("Main", QString("LastFile%1").arg(I)));
        EXPECT_EQ(Ini.ReadString("Main", QString("LastFile%1").arg(I), "x"), QString());
        EXPECT_FALSE(Main.RecentItems[I - 1]->isVisible());
    }
    // The device windows got their first places and the device its keys.
    EXPECT_TRUE(Ini.SectionExists("TQKfoComponents"));
    EXPECT_TRUE(Ini.SectionExists("TQKfoDiagram"));
    EXPECT_TRUE(Ini.ReadBool("Main", "CreateHeaderfile", false));
    EXPECT_EQ(Main.Device().IniFile, Main.IniFile());
}

TEST(StartUpTest, LaterStartReadsRecentFilesAndPlace)
{
    TMainWindowFixture F;
    {
        TQKIniFile Ini(F.Data + "/Velmora3.INI");
        Ini.WriteString("Main", "LastFile1", "/a/one.qkl");
        Ini.WriteString("Main", "LastFile2", "/a/two.qkl");
        Ini.WriteInteger("Main", "Left", 40);
        Ini.WriteInteger("Main", "Top", 30);
        Ini.WriteInteger("Main", "Width", 600);
    }
    TfoMain& Main = F.Create();
    EXPECT_TRUE(Main.RecentItems[0]->isVisible());
    EXPECT_EQ(Main.RecentItems[0]->text(), "/a/one.qkl");
    EXPECT_EQ(Main.RecentItems[1]->text(), "/a/two.qkl");
    EXPECT_FALSE(Main.RecentItems[2]->isVisible());
    EXPECT_EQ(Main.geometry().left(), 40);
    EXPECT_EQ(Main.geometry().top(), 30);
    EXPECT_EQ(Main.width(), 600);
    const QRect Area = Main.screen()->availableGeometry();
    EXPECT_EQ(Main.height(), Area.y() + Area.height() - 30);
}

TEST(StartUpTest, SimulationsMenuListsTheSimulationFiles)
{
    TMainWindowFixture F;
    QDir().mkpath(F.Data + "/Simulations/SIM_folder.qks");
    WriteFile(F.Data + "/Simulations/SIM_TRV 42.qks", "x");
    WriteFile(F.Data + "/Simulations/SIM_KLD 7.qks", "x");
    WriteFile(F.Data + "/Simulations/other.qks", "x");
    TfoMain& Main = F.Create();
    QStringList Captions;
    for (QAction* A : Main.mmSimulations->actions())
        Captions << A->text();
    EXPECT_EQ(Captions, QStringList({"KLD 7", "TRV 42"}));
    EXPECT_EQ(Main.Device().SimNames, QStringList({"KLD 7", "TRV 42"}));
    EXPECT_EQ(Main.mmSimulations->actions().at(1)->data().toString(), F.Data + "/Simulations/SIM_TRV 42.qks");
}

TEST(StartUpTest, CaptionCarriesTheBuildVersion)
{
    TMainWindowFixture F;
    TfoMain& Main = F.Create();
    EXPECT_EQ(Main.windowTitle(), QString("Velmora Ver.: ") + VELMORA_VERSION);
    EXPECT_FALSE(QString(VELMORA_VERSION).isEmpty());
}
