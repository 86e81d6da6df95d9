// The device's share of the GPS link and of the serial pressure output.

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "comp/QKDeviceContext.h"
#include "gps/QKGPSDataList.h"
#include "link/QKSerial.h"
#include "link/QKSerialDataOut.h"

void TQKDevice::CreateDataOut()
{
    SerialOut = std::make_unique<TQKSerialDataOut>(IniFile, Serial.get());
    SerialOut->OnStateChange = [this](TQKSerialDataOut* S) { DataOutStateChanged(S->State()); };
    PressureOut = SerialOut.get();
}

void TQKDevice::ShowDataOutConfig()
{
    if (SerialOut)
        SerialOut->ShowConfigDialog();
}

void TQKDevice::CloseDataOut()
{
    if (SerialOut)
        SerialOut->ClosePort();
}

void TQKDevice::ClearGPSData()
{
    if (GPSData)
        GPSData->Clear();
    Views().SetGPSPanelVisible(false);
}

void TQKDevice::ShowGPSPanelWithFixes()
{
    if (!GPSData)
        return;
    int Fixes = 0;
    for (int I = 0; I < GPSData->Count() && Fixes < 2; ++I)
        if (!GPSData->At(I).IsEmpty())
            ++Fixes;
    if (Fixes > 1)
        Views().SetGPSPanelVisible(true);
}
