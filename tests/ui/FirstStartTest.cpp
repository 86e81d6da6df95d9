// A new user's first start: "Data.txt" names the per-user folder, which is
// made and filled with the shipped data; every other folder must exist.

#include "EnvValue.h"
#include "main/QKReadDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

QByteArray ReadFile(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

struct TFirstStartCase
{
    const char* Name;
    const char* Line;                // the first line of "Data.txt"; "%1" is the temporary root
    std::optional<const char*> Home; // relative to the root
    std::optional<const char*> XdgDataHome;
    QStringList Before; // "path=contents" below the root
    const char* Folder; // the data folder, relative to the root
    bool Ok;
    bool Seeded; // holds the shipped files it lacked afterwards
};

// Below the shipped data folder: path and contents.
const std::pair<const char*, const char*> Shipped[] = {{"Simulations/SIM_TRV 1001.qks", "shipped sim"},
                                                       {"CS.fr3", "shipped template"}};

const std::vector<TFirstStartCase> Cases = {
    {"the installed line without XDG_DATA_HOME",
     "~/.local/share/Velmora3",
     "home",
     std::nullopt,
     {},
     "home/.local/share/Velmora3",
     true,
     true},
    {"the installed line with XDG_DATA_HOME",
     "~/.local/share/Velmora3\r",
     "home",
     "xdg",
     {},
     "xdg/Velmora3",
     true,
     true},
    {"a relative XDG_DATA_HOME does not count",
     "~/.local/share/Velmora3/",
     "home",
     "",
     {},
     "home/.local/share/Velmora3",
     true,
     true},
    {"the per-user folder written out in full",
     "%1/home/.local/share/Velmora3",
     "home",
     std::nullopt,
     {},
     "home/.local/share/Velmora3",
     true,
     true},
    {"an empty per-user folder is a new one",
     "~/.local/share/Velmora3",
     "home",
     std::nullopt,
     {"home/.local/share/Velmora3/"},
     "home/.local/share/Velmora3",
     true,
     true},
    {"a user's folder keeps its files and gets the shipped ones it lacks",
     "~/.local/share/Velmora3",
     "home",
     std::nullopt,
     {"home/.local/share/Velmora3/Velmora3.INI=mine"},
     "home/.local/share/Velmora3",
     true,
     true},
    {"a shipped file the user's folder has is never replaced",
     "~/.local/share/Velmora3",
     "home",
     std::nullopt,
     {"home/.local/share/Velmora3/Simulations/SIM_TRV 1001.qks=mine", "home/.local/share/Velmora3/Logfiles/"},
     "home/.local/share/Velmora3",
     true,
     true},
    {"another folder below home must exist",
     "~/Velmora",
     "home",
     std::nullopt,
     {},
     "home/Velmora",
     false,
     false},
    {"another folder below home",
     "~/Velmora",
     "home",
     std::nullopt,
     {"home/Velmora/"},
     "home/Velmora",
     true,
     false},
    {"a per-user folder that cannot be made",
     "~/.local/share/Velmora3",
     "home",
     std::nullopt,
     {"home/.local=a file"},
     "home/.local/share/Velmora3",
     false,
     false},
};

} // namespace

TEST(FirstStartTest, DataTxtLinesAndTheNewUsersFolder)
{
    for (const TFirstStartCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Root;
        const QString R = Root.path() + "/";
        for (const auto& [Path, Contents] : Shipped) {
            WriteFile(R + "shipped/" + Path, Contents);
            QFile::setPermissions(R + "shipped/" + Path, QFileDevice::ReadOwner);
        }
        WriteFile(R + "bin/Data.txt", QString(C.Line).arg(Root.path()).toUtf8() + "\n");
        QDir().mkpath(R + "home");
        for (const QString& E : C.Before) {
            if (E.endsWith('/'))
                QDir().mkpath(R + E);
            else
                WriteFile(R + E.section('=', 0, 0), E.section('=', 1).toUtf8());
        }
        const TEnvValue Home("HOME",
                             C.Home ? std::optional<QByteArray>((R + *C.Home).toUtf8()) : std::nullopt);
        const TEnvValue Xdg("XDG_DATA_HOME",
                            C.XdgDataHome ? std::optional<QByteArray>(QByteArray(*C.XdgDataHome).isEmpty()
                                                                          ? QByteArray("relative/xdg")
                                                                          : (R + *C.XdgDataHome).toUtf8())
                                          : std::nullopt);
        const QString Folder = R + C.Folder;

        const TQKDataFolderResult Result = ReadDataFolder(R + "bin", R + "shipped");
        EXPECT_EQ(Result.Ok, C.Ok) << Result.Message.toStdString();
        EXPECT_EQ(Result.DataFolder, Folder);
        for (const auto& [Path, Contents] : Shipped) {
            const QString Copy = Folder + "/" + Path;
            if (C.Before.filter(QString(C.Folder) + "/" + Path + "=").size())
                continue; // the user's own, checked below
            EXPECT_EQ(QFileInfo::exists(Copy), C.Seeded) << Path;
            if (C.Seeded) {
                EXPECT_EQ(ReadFile(Copy), Contents);
                // The user's copy is the user's to change.
                EXPECT_TRUE(QFileInfo(Copy).permissions() & QFileDevice::WriteOwner);
            }
        }
        if (C.Seeded) {
            // Nothing half-made stays beside it.
            EXPECT_EQ(QDir(QFileInfo(Folder).path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList({"Velmora3"}));
        }
        for (const QString& E : C.Before) {
            if (!E.endsWith('/')) {
                EXPECT_EQ(ReadFile(R + E.section('=', 0, 0)), E.section('=', 1).toUtf8());
            }
        }
        if (!C.Ok) {
            EXPECT_TRUE(Result.Message.startsWith("\"" + Folder + "\"\r\n")) << Result.Message.toStdString();
            EXPECT_TRUE(Result.Message.endsWith("\r\nApplication will be closed"));
        }
    }
}

TEST(FirstStartTest, WithoutShippedDataTheNewFolderStartsEmpty)
{
    QTemporaryDir Root;
    WriteFile(Root.path() + "/bin/Data.txt", "~/.local/share/Velmora3\n");
    const TEnvValue Home("HOME", (Root.path() + "/home").toUtf8());
    const TEnvValue Xdg("XDG_DATA_HOME", std::nullopt);
    const TQKDataFolderResult R = ReadDataFolder(Root.path() + "/bin", Root.path() + "/missing");
    EXPECT_TRUE(R.Ok) << R.Message.toStdString();
    EXPECT_TRUE(QFileInfo(Root.path() + "/home/.local/share/Velmora3").isDir());
}
