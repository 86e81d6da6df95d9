// The serial pressure out: its template and the line on a real port.

#include "PseudoTerminal.h"
#include "core/QKIniFile.h"
#include "link/QKSerial.h"
#include "link/QKSerialDataOut.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SerialDataOut, TemplateRules)
{
    struct TCase
    {
        const char* Template;
        QByteArray Prefix, Suffix;
    } Cases[] = {
        {"$PQKIP,\\d\\r\\n", "$PQKIP,", "\r\n"},
        {"a\\db", "a", "b"},
        {"no value", "no value", ""},
        {"x\\\\y\\q\\", "x\\y", ""},
        {"\\d-\\d", "", "-\\d"}, // a second value mark is text
    };
    for (const TCase& C : Cases) {
        const TQKDataOutTemplate T = ParseTemplate(QString::fromLatin1(C.Template));
        EXPECT_EQ(T.Prefix, C.Prefix) << C.Template;
        EXPECT_EQ(T.Suffix, C.Suffix) << C.Template;
    }
}

TEST(SerialDataOut, SendsOneLinePerSampleAndClosesWhenSwitchedOff)
{
    TPseudoTerminal Pty;
    ASSERT_TRUE(Pty.open());
    QTemporaryDir Dir;
    TQKIniFile Ini(Dir.filePath("Velmora3.INI"));
    Ini.WriteString("DataOut", "Port", Pty.slavePath());
    Ini.WriteInteger("DataOut", "Baudrate", 9600);
    Ini.WriteBool("DataOut", "Active", true);
    TQKSerialDataOut Out(&Ini, nullptr);
    std::vector<int> States;
    Out.OnStateChange = [&](TQKSerialDataOut* S) { States.push_back(S->State()); };

    Out.SendData("73.12"); // opens the port: nothing goes out yet
    Out.SendData("73.12");
    Out.SendData("74.00");
    EXPECT_EQ(Pty.readBytes(28, 2000), QByteArray("$PQKIP,73.12\r\n$PQKIP,74.00\r\n"));
    EXPECT_EQ(States, (std::vector<int>{2, 1}));

    // Switched off in the dialog: the port is let go and nothing is sent.
    Out.ConfigDialog = [](TQKDataOutConfig& C) {
        C.Active = false;
        return true;
    };
    Out.ShowConfigDialog();
    EXPECT_FALSE(Out.Link().PortOpen());
    Out.SendData("75.00");
    EXPECT_TRUE(Pty.readAvailable(200).isEmpty());
    EXPECT_EQ(Out.State(), 0);
}
