// What the operator is told when a file the program needs is missing or not
// what it should be: each message names the file and the true cause. The
// start's "Data.txt" as the program's entry reads it; the recent files and a
// log whose configuration is cut through the real main window.

#include "EnvValue.h"
#include "MainWindowSessionSupport.h"
#include "main/QKReadDataFolder.h"

#include <QFileInfo>

namespace {

bool WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size();
}

// The demo simulation cut in the middle of its first configuration record.
QByteArray LogWithACutConfiguration()
{
    QFile F(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks");
    if (!F.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Demo = F.readAll();
    const int HeadEnd = 2 + quint8(Demo.at(1));
    const int FirstConfig = 2 + quint8(Demo.at(HeadEnd + 1));
    return Demo.left(HeadEnd + FirstConfig / 2);
}

} // namespace

class MessagesNameTheirCause : public TMainSessionFixture
{
  protected:
    // The message of the start with Data.txt holding Line ("%1": the test's folder).
    QString StartMessage(const std::optional<QByteArray>& Line)
    {
        const QString Exe = Dir.path() + "/bin";
        QDir().mkpath(Exe);
        if (Line && !WriteFile(Exe + "/Data.txt", QString::fromUtf8(*Line).replace("%1", Dir.path()).toUtf8()))
            return "Data.txt not written";
        const TQKDataFolderResult R = ReadDataFolder(Exe);
        return R.Ok ? QString("(started)") : R.Message;
    }
    // The message of a click on a "Last Files" entry for Path.
    QString RecentFileMessage(const QString& Path)
    {
        Messages.clear();
        Device().OnFileChanged(Path);
        Main->RecentItems[0]->trigger();
        EXPECT_NE(Main->RecentItems[0]->text(), Path) << "removed from the list";
        return Messages.join(" | ");
    }
};

TEST_F(MessagesNameTheirCause, EachMessageNamesTheFileAndTheTrueCause)
{
    const QString Root = Dir.path();
    ASSERT_TRUE(WriteFile(Root + "/plain.txt", "not a folder"));
    ASSERT_TRUE(WriteFile(Data + "/cut.qkl", LogWithACutConfiguration()));
    QDir().mkpath(Data + "/Logfiles/a folder.qkl");
    const struct
    {
        const char* Name;
        std::function<QString()> Said;
        QStringList Expected; // "%1": the test's folder
    } Cases[] = {
        {"no Data.txt",
         [&] { return StartMessage(std::nullopt); },
         {"File \"Data.txt\" was not found", "in \"%1/bin\"", "Application will be closed"}},
        {"Data.txt names a file",
         [&] { return StartMessage("%1/plain.txt\n"); },
         {"\"%1/plain.txt\"", "is a file, not a folder"}},
        {"Data.txt's first line is empty",
         [&] { return StartMessage("\nsecond line\n"); },
         {"\"%1/bin/Data.txt\"", "names no data folder: its first line is empty"}},
        {"the home folder without HOME",
         [&] {
             const TEnvValue Home("HOME", std::nullopt), Xdg("XDG_DATA_HOME", std::nullopt);
             return StartMessage("~/.local/share/Velmora3\n");
         },
         {"\"~/.local/share/Velmora3\"", "HOME is not set"}},
        {"the home folder with an empty HOME",
         [&] {
             const TEnvValue Home("HOME", QByteArray()), Xdg("XDG_DATA_HOME", std::nullopt);
             return StartMessage("~/Velmora\n");
         },
         {"\"~/Velmora\"", "HOME is empty"}},
        {"a folder that does not exist",
         [&] { return StartMessage("%1/missing\n"); },
         {"\"%1/missing\"", "does not exist"}},
        {"a Last Files entry that is gone",
         [&] { return RecentFileMessage(Data + "/gone.qkl"); },
         {"File not found", "\"%1/data/gone.qkl\""}},
        {"a Last Files entry that is a folder",
         [&] { return RecentFileMessage(Data + "/Logfiles/a folder.qkl"); },
         {"it is a folder", "\"%1/data/Logfiles/a folder.qkl\""}},
        {"a log whose configuration is cut",
         [&] {
             Messages.clear();
             Main->ChooseOpenFile = [&](const QString&) { return Data + "/cut.qkl"; };
             Main->acOpenFile->trigger();
             Main->acCloseFile->trigger();
             return Messages.join(" | ");
         },
         {"%1/data/cut.qkl", "The configuration of the file is incomplete"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Said = C.Said();
        for (const QString& E : C.Expected)
            EXPECT_TRUE(Said.contains(QString(E).replace("%1", Root))) << Said.toStdString();
    }
}
