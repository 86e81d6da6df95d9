#pragma once
// A shown, active form with the control under test and a plain edit after it,
// so focus moves (Tab, Enter, leaving the control) happen as in a dialog.

#include "QStringPrinter.h"
#include "edits/QKControlMessage.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

template <class TControl> class TFocusForm
{
  public:
    TFocusForm()
    {
        Control = new TControl(&Form);
        Next = new QLineEdit(&Form);
        auto* Layout = new QVBoxLayout(&Form);
        Layout->addWidget(Control);
        Layout->addWidget(Next);
        SetControlMessageHandler([this](QWidget*, const QString& Text) { Messages << Text; });
        Form.show();
        QApplication::setActiveWindow(&Form);
        (void)QTest::qWaitForWindowActive(&Form);
        Control->setFocus(Qt::OtherFocusReason);
    }
    ~TFocusForm() { SetControlMessageHandler({}); }

    // Moves the focus to the next control, as a click there would.
    void Leave() { Next->setFocus(Qt::MouseFocusReason); }
    // Delivers posted events (the Tab that Enter posts).
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    QWidget Form;
    TControl* Control = nullptr;
    QLineEdit* Next = nullptr;
    QStringList Messages;
};
