#pragma once
// The fixture of the dialog tests: the component types' fake device with a
// settings file of its own, the program's dialogs registered with its
// factory, and a window standing where the diagram window stands.

#include "../components/TypesFakeDevice.h"

#include "QKDialogRegistrations.h"
#include "base/QKfoControlling.h"
#include "comp/QKControllingFormFactory.h"
#include "comp/QKDevComp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// The diagram window's stand-in: a plain window the dialog covers.
class TDiagramStandIn : public QWidget, public TQKForm
{
  public:
    TQKDevComp* Component() const override { return nullptr; }
    void SetCaption(const QString& C) override { setWindowTitle(C); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    void SetFocus() override {}
    void SetColorStrip(TColor) override {}
    void Release() override {}
};

class DialogTest : public ::testing::Test
{
  protected:
    DialogTest()
    {
        RegisterControllingDialogs();
        Device.Factory = TQKControllingFormFactory::Instance();
        Device.Controlling = true;
        Device.CurrentView = vwControlling;
        Diagram.setGeometry(40, 50, 700, 540);
        Device.SetCurrentForm(&Diagram);
    }
    ~DialogTest() override { Drain(); }

    template <class T> std::unique_ptr<T> Make()
    {
        auto C = std::make_unique<T>(Device);
        Device.Comps.append(C.get());
        return C;
    }
    // Opens the component's dialog as a row click does; null when it has none.
    template <class D = TQKfoControlling> D* Open(TQKDevComp& C)
    {
        C.OpenControllingForm();
        Drain();
        return dynamic_cast<D*>(C.ControllingForm);
    }
    static void Drain()
    {
        for (int I = 0; I < 3; ++I) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // The commands sent since the last call.
    std::vector<QByteArray> TakeSent()
    {
        std::vector<QByteArray> S;
        S.swap(Device.Sent);
        return S;
    }

    QTemporaryDir Dir;
    TTypesDevice Device{Dir.filePath("Velmora3.INI")};
    TDiagramStandIn Diagram;
};
