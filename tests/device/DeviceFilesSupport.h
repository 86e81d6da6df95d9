#pragma once
// Fixtures for the device's file, comments and simulator tests: a data
// folder per test, the user interface answered by the test (save question,
// comment editor, chart, operator messages, menu, panel) and a device that
// records the samples its replay and its sessions hand to sample processing.

#include "LogTestLayout.h"
#include "QKDevice.h"
#include "interfaces/QKDeviceFileUi.h"
#include "interfaces/QKDeviceUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace FilesTest {

class TMessages : public TQKOperatorMessage
{
  public:
    void ShowFileMessage(const QString& Text) override { Texts.push_back(Text); }
    std::vector<QString> Texts;
};

class TPanel : public TQKTextPanel
{
  public:
    void SetText(const QString& T) override { Shown = T; }
    QString Text() const override { return Shown; }
    QString Shown;
};

class TMenu : public TQKDeviceMenu
{
  public:
    struct TItem
    {
        QString Caption;
        std::function<void()> OnClick;
        bool Enabled = true;
    };
    int Count() const override { return int(Items.size()); }
    int AddItem(const QString& Caption, std::function<void()> OnClick) override
    {
        Items.push_back({Caption, std::move(OnClick), true});
        return Count() - 1;
    }
    void SetItemEnabled(int Index, bool Enabled) override { Items.at(size_t(Index)).Enabled = Enabled; }
    void Clear() override { Items.clear(); }
    std::vector<QString> Captions() const
    {
        std::vector<QString> C;
        for (const TItem& I : Items)
            C.push_back(I.Caption);
        return C;
    }
    std::vector<TItem> Items;
};

class TSaveAnswer : public TQKSaveQuestion
{
  public:
    TQKSaveAnswer AskSaveManipulatedFiles() override
    {
        ++Asked;
        return Answer;
    }
    TQKSaveAnswer Answer = TQKSaveAnswer::Save;
    int Asked = 0;
};

class TEditor : public TQKCommentEditor
{
  public:
    bool EditCommentText(QByteArray& Text) override
    {
        Shown.push_back(Text);
        if (!Ok)
            return false;
        Text = NewText.isNull() ? Text : NewText;
        return true;
    }
    bool ConfirmDeleteComment() override
    {
        ++Confirmations;
        return Yes;
    }
    bool Ok = true;
    QByteArray NewText;
    bool Yes = true;
    std::vector<QByteArray> Shown;
    int Confirmations = 0;
};

class TChart : public TQKCommentChart
{
  public:
    bool TimeGraphShown() const override { return Shown; }
    void CreateCommentSeries() override { ++SeriesCreated; }
    void BottomAxisRange(double& AMin, double& AMax) const override
    {
        AMin = Min;
        AMax = Max;
    }
    void SetBottomAxisRange(double AMin, double AMax) override
    {
        Min = AMin;
        Max = AMax;
    }
    void RepaintChart() override { ++Repaints; }
    bool Shown = true;
    double Min = 0;
    double Max = 0;
    int SeriesCreated = 0;
    int Repaints = 0;
};

// A device whose sample processing records the payloads it is given.
class TFilesDevice : public TQKDevice
{
  public:
    void ProcessDataFrame(const QByteArray& Payload) override
    {
        Samples.push_back(Payload);
        TQKDevice::ProcessDataFrame(Payload);
    }
    std::vector<QByteArray> Samples;
};

// The instrument of the log tests: type 1, ident 1001, a CTD's component list.
constexpr quint16 TestDeviceType = 1;
constexpr quint16 TestIdent = 1001;
inline QByteArray DeviceConfigReply()
{
    return LogLayout::Bytes({0, TestDeviceType, 1, 0, 106, 0, 110, 0, 111});
}

inline void WriteTemplates(const QString& DataFolder)
{
    LogLayout::WriteAll(QDir(DataFolder).filePath("Header.txt"), "Ship: Test\r\nCast: 7\r\n");
    LogLayout::WriteAll(QDir(DataFolder).filePath("Comments.txt"), "Comment:\r\n");
}

// Identity and configuration of a connected test instrument.
inline void Identify(TQKDevice& Device, const QString& DataFolder)
{
    Device.DataFolder = DataFolder;
    Device.DeviceType = TestDeviceType;
    Device.IdentNo = TestIdent;
    Device.DeviceName = "TRV";
    Device.DeviceConfigRecord = LogLayout::ConfigRecord(DeviceConfigReply());
    Device.ConfigRecords = Device.DeviceConfigRecord;
    Device.MonitoringAllowed = true;
}

} // namespace FilesTest
