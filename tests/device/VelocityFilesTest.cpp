// The velocity file memory read from the simulated instrument and saved as
// text in both languages, byte for byte as the golden texts below.

#include "SimReadoutHost.h"
#include "readout/QKVelocityFiles.h"

#include <gtest/gtest.h>

namespace {

// Checks the velocity file memory from raw instrument bytes up to the saved text. The fixture
// writes records into the simulated instrument and builds the reader from the sizes the instrument
// reports in its own info reply. One test compares the text with the goldens, the other counts
// commands and injects a failure to pin down caching, deletion and error reporting. File numbers
// passed to the reader start at 1, while its Files list starts at 0, so file 2 is Files[1].
const char* const GoldenEnglish = "WLM_2002\n"
                                  "File 01\n"
                                  "No.  Date\t Time      Velocity [m/s]\n"
                                  "001  2026-12-15  08:30:05  1.2340\n"
                                  "002  2026-12-15  08:30:06  0.0000\n"
                                  "003  2026-12-16  23:59:59  65.5350\n"
                                  "\n"
                                  "WLM_2002\n"
                                  "File 02\n"
                                  "No.  Date\t Time      Velocity [m/s]\n"
                                  "001  2026-01-02  03:04:05  0.0070\n"
                                  "\n";

const char* const GoldenGerman = "WLM_2002\n"
                                 "Datei 01\n"
                                 "Nr.  Datum\t Uhrzeit   Geschwindigkeit [m/s]\n"
                                 "001  15.12.2026  08:30:05  1.2340\n"
                                 "002  15.12.2026  08:30:06  0.0000\n"
                                 "003  16.12.2026  23:59:59  65.5350\n"
                                 "\n"
                                 "WLM_2002\n"
                                 "Datei 02\n"
                                 "Nr.  Datum\t Uhrzeit   Geschwindigkeit [m/s]\n"
                                 "001  02.01.2026  03:04:05  0.0070\n"
                                 "\n";

class VelocityFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        LoadCore(Host.Core, TSimFileBuilder(7, 2002).Listed(139), Host.Now);
        QByteArray& Files = Host.Core.Memory.FileMemory();
        // Zeroed records count as empty, so files 3 to 40 have nothing to show unless a test
        // writes to them.
        Files.fill('\0');
        // The six time bytes run from seconds up to the year, with decimal digits written as hex:
        // 05 30 08 15 12 26 is 08:30:05 on 15.12.2026. The value counts thousandths, so 1234
        // prints as 1.2340, and 65535, the largest 16-bit value, as 65.5350.
        const QByteArray File1 = VelocityRecordBytes({0x05, 0x30, 0x08, 0x15, 0x12, 0x26}, 1234) +
                                 VelocityRecordBytes({0x06, 0x30, 0x08, 0x15, 0x12, 0x26}, 0) +
                                 VelocityRecordBytes({0x59, 0x59, 0x23, 0x16, 0x12, 0x26}, 65535);
        Files.replace(0, File1.size(), File1);
        // A record of eight zero bytes ends file 2: what follows it is not read.
        const QByteArray File2 = VelocityRecordBytes({0x05, 0x04, 0x03, 0x02, 0x01, 0x26}, 7) +
                                 QByteArray(8, '\0') + VelocityRecordBytes({0x01, 0, 0, 1, 1, 0x26}, 9);
        // A file takes 800 bytes, room for 100 records of eight bytes, so file 2 starts at offset
        // 800.
        Files.replace(800, File2.size(), File2);
        const QByteArray Info = Ask(Host.Core, 139, 0);
        Memory = std::make_unique<TQKVelocityMemory>(Host, GetWordBE(Info, 4), GetWordBE(Info, 6),
                                                     GetWordBE(Info, 8));
    }
    TSimReadoutHost Host;
    std::unique_ptr<TQKVelocityMemory> Memory;
};

TEST_F(VelocityFiles, SaveAllFilesIsTheGoldenTextInEitherLanguage)
{
    ASSERT_EQ(Memory->FileCount, 40);
    EXPECT_TRUE(Memory->ReadAllFiles().isEmpty());
    ASSERT_EQ(Memory->Files[0].size(), 3);
    ASSERT_EQ(Memory->Files[1].size(), 1);
    // 40 files less the two with records leaves 38.
    const QByteArray Rest(38, '\n'); // each empty file adds its empty line
    for (const auto& [German, Golden] : {std::pair{false, GoldenEnglish}, std::pair{true, GoldenGerman}}) {
        const QStringList Lines = QKVelocityFiles::AllFilesLines("WLM", 2002, Memory->Files, German);
        EXPECT_EQ(QKVelocityFiles::TextFileBytes(Lines), QByteArray(Golden) + Rest) << German;
    }
    EXPECT_EQ(QKVelocityFiles::ProposedName("WLM", 2002, Memory->Files[0][0].Time, 0),
              "WLM_2002_2026-12-15_08-30-05_All");
    // A time of 0 is day zero of the date count, 1899-12-30. The last argument picks the ending: 0
    // gives "All", 3 gives "File03".
    EXPECT_EQ(QKVelocityFiles::ProposedName("WLM", 2002, 0, 3), "WLM_2002_1899-12-30_00-00-00_File03");
}

TEST_F(VelocityFiles, AFileIsReadOnceAndAFailedReadIsReported)
{
    EXPECT_TRUE(Memory->ReadFile(2));
    const int Commands = Host.Commands;
    EXPECT_TRUE(Memory->ReadFile(2));
    EXPECT_EQ(Host.Commands, Commands) << "a file with records is not read again";
    EXPECT_TRUE(QKVelocityFiles::FileLines("WLM", 2002, 3, Memory->Files[2], false).isEmpty());

    // File 4 starts at 800 * 3, and the failure lies 128 bytes into it, behind records that are
    // already zero. The whole pass must go on past it and return just the number 4.
    Host.Failing = {800 * 3 + 128};
    EXPECT_EQ(Memory->ReadAllFiles(), QList<int>{4});
    ASSERT_TRUE(Memory->DeleteFile(2));
    EXPECT_TRUE(Memory->Files[1].isEmpty());
    EXPECT_EQ(Memory->Files[0].size(), 3) << "the other files stay cached";
    // Deleting dropped the cached records, so this read has to ask the instrument again; an empty
    // result is still a success.
    EXPECT_TRUE(Memory->ReadFile(2));
    EXPECT_TRUE(Memory->Files[1].isEmpty()) << "the instrument deleted it";

    // The arguments are in the order of the info words above. A zero in the second place must make
    // the read fail with a message.
    TQKVelocityMemory Broken(Host, 40, 0, 128);
    EXPECT_FALSE(Broken.ReadFile(1));
    EXPECT_FALSE(Host.Messages.isEmpty());
}

} // namespace
