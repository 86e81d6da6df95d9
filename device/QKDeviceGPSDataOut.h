#pragma once
// The device's share of the GPS link and of the serial pressure output: the
// GPS panel as the session's fixes ask for it, and the output on its own
// port with the settings file (IniFile). The device owns it
// (TQKDevice::GPSDataOut()).

#include <functional>
#include <memory>

class TQKDevice;
class TQKSerialDataOut;
class TQKPressureOutIntf;

class TQKDeviceGPSDataOut
{
  public:
    explicit TQKDeviceGPSDataOut(TQKDevice& Device);
    ~TQKDeviceGPSDataOut();
    TQKDeviceGPSDataOut(const TQKDeviceGPSDataOut&) = delete;
    TQKDeviceGPSDataOut& operator=(const TQKDeviceGPSDataOut&) = delete;

    // The serial pressure output on its own port, with the settings file (IniFile).
    std::unique_ptr<TQKSerialDataOut> SerialOut;
    // What the components see of it, when present.
    TQKPressureOutIntf* PressureOut = nullptr;
    std::function<void(TQKDevice* Sender, int State)> OnSerialDOStateChange;
    void CreateDataOut();
    void ShowDataOutConfig();
    // The serial pressure output's OnStateChange.
    void DataOutStateChanged(int State);
    // The serial pressure output closes its port (the session stopped).
    void CloseDataOut();
    // The session's GPS list emptied and the GPS panel hidden (a reset).
    void ClearGPSData();
    // The GPS panel shown when the session's GPS list holds more than one fix.
    void ShowGPSPanelWithFixes();

  private:
    TQKDevice& D;
};
