// The device's share of the GPS link and of the serial pressure output.

#include "QKDevice.h"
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
}
