// A protocol memory of the simulated water sampler read into its protocol
// file: created with its header and configuration, the same size when read
// again, Addon Data kept across sessions, and clearing flagged while records
// are not safely stored.

#include "SimReadoutHost.h"
#include "comp/QKCommandCodes.h"
#include "protocols/QKProtocolBook.h"
#include "readout/QKBlockReader.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each book reads the simulated instrument through a lambda that calls this fixture's Reader, so a
// book must not outlive the test that opened it. Open() reads only the file, while Session() goes
// on to the instrument's memory and saves.
class ProtocolBook : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        LoadCore(Host.Core, TSimFileBuilder(12, 77).Listed(140), Host.Now);
        FileName = QKProtocolFile::FileName(Host.Data.path() + "/", "ZOV", 77);
    }
    std::unique_ptr<TQKProtocolBook<P140Row>> Open()
    {
        auto B = std::make_unique<TQKProtocolBook<P140Row>>(
            FileName, TProtocolFileIdentity{12, 77, true}, Host.Config,
            [this](quint32 Offset, QByteArray& Records) { return Reader.Read(Offset, 128, Records); });
        EXPECT_TRUE(B->ReadAllFiles().isEmpty());
        return B;
    }
    // One session of the dialog: file, instrument, file.
    std::unique_ptr<TQKProtocolBook<P140Row>> Session()
    {
        // The file has to be read before the instrument: the merge can only tell known records
        // from new ones by comparing them with rows already loaded.
        auto B = Open();
        B->GetAllFilesFromMem();
        EXPECT_TRUE(B->SaveAllFiles().isEmpty());
        return B;
    }
    TSimReadoutHost Host;
    TQKBlockReader Reader{Host, 140, cmdReadProtocolBlock};
    QString FileName;
};

TEST_F(ProtocolBook, IsCreatedWithItsHeaderKeepsItsSizeAndKeepsAddonData)
{
    auto First = Session();
    ASSERT_EQ(First->Rows().size(), 28);
    EXPECT_EQ(First->MemRecords(), 28);
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    F.close();
    // The last three bytes carry the identity: 77 as 00 4d, high byte first, then 01 for the true
    // flag.
    EXPECT_EQ(Bytes.left(14).toHex(' '), "01 0c 00 00 00 30 12 99 18 00 0c 00 4d 01");
    EXPECT_EQ(Bytes.mid(14, Host.Config.size()), Host.Config);
    EXPECT_EQ(Bytes.size(), 14 + Host.Config.size() + 28 * 464);
    EXPECT_FALSE(First->RecordsAtRisk());

    First->Rows()[3].Person = "Anna";
    First->Rows()[3].Line1 = "calm sea";
    ASSERT_TRUE(First->SaveAllFiles().isEmpty());
    // The first book is gone before the second session, so the texts checked below can only have
    // come from the file.
    First.reset();

    auto Second = Session();
    EXPECT_EQ(Second->Rows().size(), 28) << "the instrument's records are known";
    EXPECT_EQ(QFileInfo(FileName).size(), Bytes.size());
    EXPECT_EQ(Second->Rows()[3].Person, "Anna");
    EXPECT_EQ(Second->Rows()[3].Line1, "calm sea");

    // After clearing, new missions start a new sequence that is appended.
    ASSERT_GE(Ask(Host.Core, 140, cmdClearProtocol).size(), 3);
    Second->Cleared();
    // These 32 bytes make one non-empty record that matches none of the 28 rows, so the merge has
    // to append it as row 29.
    Host.Core.Memory.Protocol(140).replace(0, 32, QByteArray(32, '\x11'));
    EXPECT_TRUE(Second->GetMissingFilesFromMem());
    EXPECT_EQ(Second->Rows().size(), 29);
}

TEST_F(ProtocolBook, AnUnfinishedReadOrAFailedSaveFlagsClearing)
{
    Host.Failing = {0};
    auto B = Session();
    EXPECT_TRUE(B->Rows().isEmpty());
    EXPECT_TRUE(B->RecordsAtRisk()) << "the memory was not read";
    EXPECT_FALSE(QFile::exists(FileName)) << "no rows, no file";

    // The block at offset 0 still arrives and holds 128 / 32 = 4 records, which are kept although
    // the next read fails.
    Host.Failing = {128};
    B->GetAllFilesFromMem();
    EXPECT_EQ(B->Rows().size(), 4);
    EXPECT_TRUE(B->RecordsAtRisk());
    Host.Failing.clear();
    EXPECT_TRUE(B->GetMissingFilesFromMem());
    EXPECT_EQ(B->Rows().size(), 28);
    ASSERT_TRUE(B->SaveAllFiles().isEmpty());
    // The flag is expected to drop only here, after a complete read and a successful save.
    EXPECT_FALSE(B->RecordsAtRisk());
}

TEST_F(ProtocolBook, ADamagedFileIsNeverRewritten)
{
    // The returned book is destroyed at once, leaving just the file it saved.
    Session();
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::Append));
    F.write("part of a row");
    F.close();
    const qint64 Size = QFileInfo(FileName).size();
    // Open() cannot be used here because it expects reading to report nothing.
    auto B = std::make_unique<TQKProtocolBook<P140Row>>(
        FileName, TProtocolFileIdentity{12, 77, true}, Host.Config,
        [this](quint32 Offset, QByteArray& Records) { return Reader.Read(Offset, 128, Records); });
    EXPECT_FALSE(B->ReadAllFiles().isEmpty());
    EXPECT_EQ(B->Rows().size(), 28);
    // The edit gives the book something to save, so an unchanged file size shows that the save was
    // refused.
    B->Rows()[0].Person = "lost?";
    EXPECT_FALSE(B->SaveAllFiles().isEmpty());
    EXPECT_EQ(QFileInfo(FileName).size(), Size);
    EXPECT_TRUE(B->RecordsAtRisk());
}

} // namespace
