#include "core/QKIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAllBytes(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class IniFileTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    QString Path() const { return Dir.filePath("Velmora3.INI"); }
};

} // namespace

TEST_F(IniFileTest, MissingKeysGiveTheirDefaults)
{
    TQKIniFile Ini(Path());
    EXPECT_EQ(Ini.ReadString("Main", "LastFile", "none"), "none");
    EXPECT_EQ(Ini.ReadInteger("Main", "Top", 17), 17);
    EXPECT_TRUE(Ini.ReadBool("Main", "Flag", true));
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("Main", "Scale", 2.5), 2.5);
    EXPECT_FALSE(QFile::exists(Path())) << "reading never creates the file";
}

TEST_F(IniFileTest, ValuesAreStoredAsRawTextAndReadBackCaseInsensitively)
{
    {
        TQKIniFile Ini(Path());
        ASSERT_TRUE(Ini.WriteBool("Main", "ValueWindowVisable", true));
        ASSERT_TRUE(Ini.WriteFloat("1234TQK110", "YAxisMax", 35.25));
        ASSERT_TRUE(Ini.WriteInteger("1234TQK110", "AnzStellen", 3));
    }
    const QByteArray Text = ReadAllBytes(Path());
    EXPECT_TRUE(Text.contains("ValueWindowVisable = 1")) << Text.constData();
    EXPECT_TRUE(Text.contains("YAxisMax = 35.25")) << Text.constData();

    TQKIniFile Ini(Path());
    EXPECT_TRUE(Ini.ReadBool("MAIN", "valuewindowvisable", false));
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("1234tqk110", "yaxismax", 0), 35.25);
    EXPECT_EQ(Ini.ReadInteger("1234TQK110", "ANZSTELLEN", 0), 3);
}

TEST_F(IniFileTest, NamesAndValuesBeyondAsciiAreUtf8OnDisk)
{
    const QString Section = QStringLiteral("Ger\u00e4t"), Key = QStringLiteral("Einheit\u00b0"),
                  Long = QString(300, QChar(0x00fc)), Value = QStringLiteral("\u00b5S/cm");
    {
        TQKIniFile Ini(Path());
        ASSERT_TRUE(Ini.WriteString(Section, Key, Value));
        ASSERT_TRUE(Ini.WriteString(Section, Long, Value)); // longer than a short name's buffer
    }
    EXPECT_TRUE(ReadAllBytes(Path()).contains(QStringLiteral("[Ger\u00e4t]").toUtf8()));
    TQKIniFile Ini(Path());
    EXPECT_EQ(Ini.ReadString(Section, Key, QString()), Value);
    EXPECT_EQ(Ini.ReadString(Section, Long, QString()), Value);
    EXPECT_EQ(Ini.ReadSection(Section), QStringList({Key, Long}));
}

TEST_F(IniFileTest, KeyOrderIsKeptAcrossRewrites)
{
    TQKIniFile Ini(Path());
    for (const char* K : {"Zeta", "Alpha", "Mid"})
        Ini.WriteString("S", K, "x");
    Ini.WriteString("S", "Alpha", "changed");
    EXPECT_EQ(TQKIniFile(Path()).ReadSection("S"), QStringList({"Zeta", "Alpha", "Mid"}));
}

TEST_F(IniFileTest, TextThatIsNoNumberGivesTheDefault)
{
    QFile F(Path());
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[Main]\nTop=abc\nScale=1,5\nOther=\n");
    F.close();
    TQKIniFile Ini(Path());
    EXPECT_EQ(Ini.ReadInteger("Main", "Top", 7), 7);
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("Main", "Scale", 0), 1.5);
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("Main", "Other", 4), 4);
}

TEST_F(IniFileTest, BatchedWritesReachTheDiskOnceTheBatchEnds)
{
    TQKIniFile Ini(Path());
    Ini.BeginUpdate();
    Ini.WriteInteger("S", "A", 1);
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(Ini.EndUpdate());
    EXPECT_EQ(TQKIniFile(Path()).ReadInteger("S", "A", 0), 1);
}

TEST_F(IniFileTest, AnUnwritableFileIsReportedAsAFailedWrite)
{
    TQKIniFile Ini(Dir.filePath("no-such-folder/Velmora3.INI"));
    EXPECT_FALSE(Ini.WriteInteger("S", "A", 1));
    EXPECT_EQ(Ini.ReadInteger("S", "A", 0), 1) << "the value is kept in memory";
}

TEST_F(IniFileTest, SectionsAndKeysCanBeErased)
{
    TQKIniFile Ini(Path());
    Ini.WriteInteger("A", "X", 1);
    Ini.WriteInteger("B", "Y", 2);
    EXPECT_TRUE(Ini.DeleteKey("B", "Y"));
    EXPECT_TRUE(Ini.EraseSection("A"));
    TQKIniFile Again(Path());
    EXPECT_FALSE(Again.SectionExists("A"));
    EXPECT_FALSE(Again.ValueExists("B", "Y"));
}

TEST_F(IniFileTest, AKeyThatStartsLikeAByteOrderMarkIsReadBackAfterARewrite)
{
    // A key of the nameless section: the rewritten file starts with it.
    for (const QByteArray Key :
         {QByteArray("\xFE\xFFp"), QByteArray("\xFF\xFEp"), QByteArray("\xEF\xBB\xBFp")}) {
        SCOPED_TRACE(Key.toHex().toStdString());
        {
            QFile F(Path());
            ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
            F.write("[]\n" + Key + "=1\n[S]\nA=1\n");
        }
        TQKIniFile Ini(Path());
        ASSERT_TRUE(Ini.ReadProblem().isEmpty()) << Ini.ReadProblem().toStdString();
        ASSERT_TRUE(Ini.WriteInteger("Main", "Top", 5));
        const TQKIniFile Again(Path());
        EXPECT_TRUE(Again.ReadProblem().isEmpty()) << Again.ReadProblem().toStdString();
        EXPECT_EQ(Again.ReadInteger("Main", "Top", 0), 5);
        EXPECT_EQ(Again.ReadInteger("S", "A", 0), 1);
    }
}

TEST_F(IniFileTest, FilesThatAreNoSettingsAreReadAsNoneAndKeptAsideOnTheFirstWrite)
{
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        QString Why; // empty: read as settings
    } Cases[] = {
        {"comments only", "; written by hand\r\n# nothing yet\r\n\r\n", {}},
        {"UTF-16 cut off in a character", QByteArray("\xFF\xFE[\0S\0]\0\n", 9), "UTF-16 text is damaged"},
        {"a tab and a form feed are text", "[S]\r\n\tA=1\f\r\n", {}},
        {"larger than any settings file", QByteArray(16 * 1024 * 1024 + 1, ' '), "too large"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        QFile::remove(Path());
        QFile::remove(Path() + ".unreadable");
        {
            QFile F(Path());
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(C.Bytes);
        }
        TQKIniFile Ini(Path());
        EXPECT_TRUE(Ini.ReadProblem().contains(C.Why) && Ini.ReadProblem().isEmpty() == C.Why.isEmpty())
            << Ini.ReadProblem().toStdString();
        EXPECT_TRUE(Ini.WriteInteger("S", "B", 2));
        EXPECT_EQ(Ini.KeptAs().isEmpty(), C.Why.isEmpty());
        if (!C.Why.isEmpty())
            EXPECT_EQ(ReadAllBytes(Path() + ".unreadable"), C.Bytes);
        EXPECT_EQ(TQKIniFile(Path()).ReadInteger("S", "B", 0), 2);
    }
    // A second unreadable file keeps the first one's (the large one's) backup.
    {
        QFile F(Path());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("\x01\x02");
    }
    TQKIniFile Again(Path());
    EXPECT_TRUE(Again.WriteInteger("S", "B", 3));
    EXPECT_EQ(Again.KeptAs(), Path() + ".unreadable-2");
    EXPECT_EQ(ReadAllBytes(Path() + ".unreadable").size(), 16 * 1024 * 1024 + 1);
}
