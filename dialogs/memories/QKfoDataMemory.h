#pragma once
// The dialog of a data memory (118, 132, 133, 145, 146): the bytes used and
// free, clearing, recording on and off where the memory has it, the list of
// the memory's files, and reading the whole memory or the checked files into
// offline logs. A read runs block by block with the window messages running
// in between; its button turns into "Cancel" until it ends.

#include "base/QKfoControlling.h"
#include "memories/QKDialogReadoutHost.h"
#include "memories/QKRecordingMemoryForm.h"
#include "readout/QKMemoryReadout.h"

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QTreeWidget;
class TQKDataMemory;

class TQKfoDataMemory : public TQKfoControlling, public TQKRecordingMemoryForm
{
    Q_OBJECT

  public:
    TQKfoDataMemory(TQKDataMemory& AComp, const TQKMemoryVariant& Variant);
    ~TQKfoDataMemory() override;

    // --- TQKRecordingMemoryForm ---
    void ChangeRecordingActiveInactive() override;
    void GetBytesUsed() override;

    void buClearMemoryClick();
    void ClearMemory();
    void buReadDataClick();
    void ReadAllData();
    void buReadCheckedClick();
    void buCancelClick() { Cancelled = true; }
    void buRecordingOnOffClick();
    void SwitchActiveInactive();
    void GetMemDir();
    bool RecordingActive() const;

    TQKDataMemory* QKMemory = nullptr;
    const TQKMemoryVariant& Variant;
    bool Cancelled = false;
    bool Querying = false;

    QPushButton* buClearMemory = nullptr;
    QPushButton* buReadData = nullptr;
    QPushButton* buReadChecked = nullptr;
    QPushButton* buRecordingOnOff = nullptr;
    QLabel* laActiveInactive = nullptr;
    QTreeWidget* lvDir = nullptr;
    QProgressBar* pb1 = nullptr;

    // Yes/No questions; tests replace it.
    std::function<bool(const QString& Question)> Confirm;

    TQKMemoryReadout& Readout() { return *FReadout; }

  protected:
    void Start() override;
    void EnableCommandControls(bool Enable) override;

  private:
    void ShowCounts();
    void ShowDirectory();
    void MarkSaved(int Row);
    bool SendMemoryCommand(quint8 Code);
    // Re-reads the bytes used and the directory after recording stopped.
    void RefreshAfterRecording();
    // The button becomes "Cancel" until EndRead.
    void BeginRead(QPushButton* Button);
    void EndRead();
    void ReadClicked(QPushButton* Button, const std::function<void()>& Handler);

    TQKDialogReadoutHost FHost;
    std::unique_ptr<TQKMemoryReadout> FReadout;
    QPushButton* FReadButton = nullptr;
    QString FSavedCaption;
};
