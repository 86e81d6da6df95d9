#pragma once
// The velocity meter's file memory (139): lists its files, reads one on
// demand and shows it as a table, deletes one or all files, and saves one or
// all files as text in the language the instrument reports.

#include "base/QKfoControlling.h"
#include "memories/QKDialogReadoutHost.h"
#include "memories/QKFileMemoryForm.h"
#include "readout/QKVelocityFiles.h"

#include <functional>
#include <memory>

class QComboBox;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TQK139;

class TQKfo139Controlling : public TQKfoControlling, public TQKFileMemoryForm
{
    Q_OBJECT

  public:
    explicit TQKfo139Controlling(TQK139& AComp);
    ~TQKfo139Controlling() override;

    // --- TQKFileMemoryForm ---
    void ChangeLanguage(bool German) override;

    void cbFilesChange();
    // False when the file could not be read (reported).
    bool ReadFile(int N);
    void ShowFile(int N);
    void ReadAllFiles();
    void buClearMemoryClick();
    void ClearAllFiles();
    void buClearSelectedFileClick();
    void ClearSelectedFile(int N);
    // Appends file N's lines; the time of its first record, 0 without records.
    TDateTime AddFileToString(int N, QStringList& Lines);
    void buSaveSelectedFileClick();
    void buSaveAllFilesClick();

    TQK139* QK139 = nullptr;
    bool GermanFlag = false;
    QString DateFmt = QStringLiteral("yyyy-mm-dd");
    QString TimeFmt = QStringLiteral("hh:nn:ss");

    QComboBox* cbFiles = nullptr;
    QTreeWidget* lvFile = nullptr;
    QPushButton* buClearMemory = nullptr;
    QPushButton* buSaveAllFiles = nullptr;
    QPushButton* buSaveSelectedFile = nullptr;
    QPushButton* buClearSelectedFile = nullptr;
    QProgressBar* pb1 = nullptr;

    // Yes/No, the save dialog (empty: cancelled) and the OK/Cancel warning;
    // tests replace them.
    std::function<bool(const QString& Question)> Confirm;
    std::function<QString(const QString& Folder, const QString& Proposed)> ChooseSaveFile;
    std::function<bool(const QString& Warning)> ConfirmWarning;

    // Null until the dialog has started on a connected instrument.
    TQKVelocityMemory* Memory() const { return FMemory.get(); }

  protected:
    void Start() override;
    void EnableCommandControls(bool Enable) override;

  private:
    int SelectedFile() const;
    void SelectFile(int N);
    void SaveLines(const QStringList& Lines, const QString& Proposed);
    void ReportUnread(const QList<int>& Files);
    QString DeviceName() const;
    QString LogFolder() const;

    bool FCancel = false;
    TQKDialogReadoutHost FHost;
    std::unique_ptr<TQKVelocityMemory> FMemory;
};
