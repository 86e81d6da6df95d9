#pragma once
// The about box; its first line is the main window's caption.

#include <QDialog>

class QLabel;

class TfoAbout : public QDialog
{
    Q_OBJECT

  public:
    explicit TfoAbout(QWidget* Owner = nullptr);

    QLabel* Label1() const { return FLabel1; }

  private:
    QLabel* FLabel1 = nullptr;
};
