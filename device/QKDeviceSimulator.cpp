// The simulation file and the simulator standing in for the port: once a
// simulation runs, every framed command goes to the simulator instead.

#include "QKDevice.h"

#include "sim/QKSimulator.h"

#include <QFileInfo>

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
