#pragma once
// The question before an opened file that a controlling dialog changed is
// closed: save it under a new name, drop the change, or keep the file open.

#include "files/QKManipulatedFileSaver.h"

#include <QDialog>

class TQKfoSaveManipulatedFiles : public QDialog
{
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 254;
    static constexpr int ClientHeight = 91;

    explicit TQKfoSaveManipulatedFiles(QWidget* Owner = nullptr);

    TQKSaveAnswer Answer() const { return FAnswer; }

    // Shows the question modally.
    static TQKSaveAnswer Ask(QWidget* Owner);

  private:
    void Answered(TQKSaveAnswer Answer);

    TQKSaveAnswer FAnswer = TQKSaveAnswer::Cancel;
};
