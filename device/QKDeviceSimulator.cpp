// The simulator owned by the device object and its road: once a simulation
// runs, every framed command goes to the simulator instead of the port.

#include "QKDevice.h"

#include "sim/QKSimLink.h"
#include "sim/QKSimulator.h"

#include <QFileInfo>

TQKSim& TQKDevice::Simulator()
{
    if (!FSimulator) {
        FSimulator = std::make_unique<TQKSim>();
        FSimulatorLink = std::make_unique<TQKSimLink>(*FSimulator);
        if (!SimLink())
            SetSimLink(FSimulatorLink.get());
    }
    return *FSimulator;
}

bool TQKDevice::ApplySimFile(const QString& FileName)
{
    // A running simulation is stopped first: its thread must not see the
    // configuration change under it.
    if (Simulator().SetSimFile(FileName))
        return true;
    if (QFileInfo::exists(FileName))
        ReportFileMessage(Simulator().LoadMessage());
    return false;
}

void TQKDevice::SetSimulatorActive(bool Active)
{
    TQKSim& Sim = Simulator();
    if (!Active)
        Sim.OnRxChar = nullptr;
    Sim.SetActive(Active);
    if (Active)
        Sim.OnRxChar = [this](quint32 C2) { SimDataReceived(C2); };
}
