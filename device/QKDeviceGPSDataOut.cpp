// The device's share of the GPS link and of the serial pressure output.

#include "QKDeviceGPSDataOut.h"
#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "comp/QKDeviceContext.h"
#include "gps/QKGPSDataList.h"
#include "link/QKSerial.h"
#include "link/QKSerialDataOut.h"

TQKDeviceGPSDataOut::TQKDeviceGPSDataOut(TQKDevice& Device) : D(Device) {}

// Defined here because the header only forward-declares TQKSerialDataOut, and the unique_ptr needs
// the complete type to delete it.
TQKDeviceGPSDataOut::~TQKDeviceGPSDataOut() = default;

void TQKDeviceGPSDataOut::CreateDataOut()
{
    SerialOut = std::make_unique<TQKSerialDataOut>(D.IniFile, D.Serial.get());
    SerialOut->OnStateChange = [this](TQKSerialDataOut* S) { DataOutStateChanged(S->State()); };
    // Non-owning pointer into SerialOut, set again on each call because the assignment above
    // destroys any earlier output.
    PressureOut = SerialOut.get();
}

void TQKDeviceGPSDataOut::ShowDataOutConfig()
{
    if (SerialOut)
        SerialOut->ShowConfigDialog();
}

void TQKDeviceGPSDataOut::DataOutStateChanged(int State)
{
    if (OnSerialDOStateChange)
        OnSerialDOStateChange(&D, State);
}

void TQKDeviceGPSDataOut::CloseDataOut()
{
    if (SerialOut)
        SerialOut->ClosePort();
}

void TQKDeviceGPSDataOut::ClearGPSData()
{
    if (D.GPSData)
        D.GPSData->Clear();
    // Hidden even when there is no GPS list.
    D.Views().SetGPSPanelVisible(false);
}

void TQKDeviceGPSDataOut::ShowGPSPanelWithFixes()
{
    if (!D.GPSData)
        return;
    int Fixes = 0;
    // Empty entries do not count, and the scan stops at the second fix: fix, empty, fix ends with
    // Fixes at 2.
    for (int I = 0; I < D.GPSData->Count() && Fixes < 2; ++I)
        if (!D.GPSData->At(I).IsEmpty())
            ++Fixes;
    // With fewer than two fixes the panel stays as it was; it is not hidden here.
    if (Fixes > 1)
        D.Views().SetGPSPanelVisible(true);
}
