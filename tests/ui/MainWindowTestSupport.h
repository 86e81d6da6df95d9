#pragma once
// A main window on a fresh data folder, with the device operations recorded
// instead of run, and the operator's answers scripted.

#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/QKMainDeviceOps.h"
#include "main/unMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TRecordingOps : public TQKMainDeviceOps
{
  public:
    QStringList Calls;
    TQKDevice* Device = nullptr;
    bool SaveAnswer = true;
    // What a successful open or simulation start leaves in the device.
    bool OpenSucceeds = true;
    bool SimSucceeds = true;

    void ConnectUntilConfigured() override { Calls << "ConnectUntilConfigured"; }
    void StopSession() override { Calls << "StopSession"; }
    bool StartSimulation() override
    {
        Calls << "StartSimulation";
        if (SimSucceeds && Device)
            Device->DeviceConnected = true;
        return SimSucceeds;
    }
    bool OpenLogFile(const QString& FileName) override
    {
        Calls << "OpenLogFile " + FileName;
        if (OpenSucceeds && Device)
            Device->Replaying = true;
        return OpenSucceeds;
    }
    bool SaveManipulatedFile() override
    {
        Calls << "SaveManipulatedFile";
        return SaveAnswer;
    }
    void CloseLogFile() override { Calls << "CloseLogFile"; }
    void EnterControllingMode() override { Calls << "EnterControllingMode"; }
    void LeaveControllingMode(quint8 ViewNr) override
    {
        Calls << QString("LeaveControllingMode %1").arg(ViewNr);
    }
    void SwitchView(quint8 ViewNr) override { Calls << QString("SwitchView %1").arg(ViewNr); }
    void ZoomChartToAll() override { Calls << "ZoomChartToAll"; }
    void Disconnect() override { Calls << "Disconnect"; }
    // Not recorded: the device takes them as the program's own operations would.
    void SetSimFile(const QString& FileName) override
    {
        if (Device)
            Device->SetSimFile(FileName);
    }
    void BeginEnding() override
    {
        if (Device)
            Device->BeginEnding();
    }
    bool Busy() const override { return Device && Device->Busy; }
    bool Connecting() const override { return Device && Device->Connecting(); }
    bool Connected() const override { return Device && Device->DeviceConnected; }
    bool ControllingMode() const override { return Device && Device->Views().ControllingMode; }
    bool MonitoringAllowed() const override { return Device && Device->MonitoringAllowed; }
    bool PressureSensorExists() const override { return Device && Device->PressureSensorExists(); }
    bool TransactionInFlight() const override { return Device && Device->TransactionInFlight(); }
};

class TMainWindowFixture
{
  public:
    TMainWindowFixture()
    {
        Data = Dir.path() + "/data";
        QDir().mkpath(Data);
    }

    // The window with its deferred start done; RealDevice runs the device operations themselves.
    TfoMain& Create(bool RealDevice = false)
    {
        Main = std::make_unique<TfoMain>(Dir.path(), Data, RealDevice ? nullptr : &Ops);
        Ops.Device = RealDevice ? nullptr : &Main->Device();
        Main->Confirm = [this](const QString& Q) {
            Questions << Q;
            return ConfirmAnswer;
        };
        Main->ShowMessage = [this](const QString& T) { Messages << T; };
        Main->ShellOpen = [this](const QString& P) {
            Opened << P;
            return true;
        };
        Main->ChooseOpenFile = [this](const QString& Folder) {
            OpenFolders << Folder;
            return ChosenFile;
        };
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        return *Main;
    }

    QTemporaryDir Dir;
    QString Data;
    TRecordingOps Ops;
    std::unique_ptr<TfoMain> Main;
    bool ConfirmAnswer = true;
    QString ChosenFile;
    QStringList Questions, Messages, Opened, OpenFolders;
};
