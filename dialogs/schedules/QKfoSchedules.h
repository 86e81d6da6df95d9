#pragma once
// The named schedules of an instrument: a small window that lists their
// names, renames, reorders and deletes them, and hands the values of the
// chosen one back (load) or appends the dialog's values (save).

#include "schedules/QKScheduleFile.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;
class QToolButton;

class TfoSchedules : public QDialog
{
    Q_OBJECT

  public:
    explicit TfoSchedules(QWidget* Owner);

    QString FileName;
    std::vector<double> Values;
    void SetValueCount(int Count);
    int ValueCount() const { return static_cast<int>(Values.size()); }
    void SetSaveMode(bool Save);
    bool SaveMode() const { return FSaveMode; }

    // Runs the window at (X, Y); true when the operator confirmed with OK
    // (and, loading, Values hold the chosen schedule).
    bool Execute(int X, int Y);

    void SwapSchedules(int A, int B);
    void DeleteSchedule(int Index);

    // Handlers of the controls.
    void edNameChange();
    void ListBox1Click();
    void ListBox1DblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The operator's side; tests replace them.
    std::function<void(const QString& Text)> ShowError;
    std::function<bool(const QString& Question)> Confirm;
    // Shows the window modally; true for OK.
    std::function<bool(TfoSchedules& Window)> RunModal;

    QLineEdit* edName = nullptr;
    QListWidget* ListBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    bool Modified = false;

  protected:
    bool eventFilter(QObject* Watched, QEvent* E) override;
    void wheelEvent(QWheelEvent* E) override;
    void showEvent(QShowEvent* E) override;

  private:
    void Prepare(int Selected);
    void Select(int Index);
    void FocusName();
    bool Accept();

    TQKScheduleFile FFile{1};
    bool FSaveMode = false;
    bool FFilling = false;
};
