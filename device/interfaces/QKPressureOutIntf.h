#pragma once
// The serial pressure output as the pressure channel sees it: one value text
// per sample (the link builds and sends the line).

#include <QString>

class TQKPressureOutIntf
{
  public:
    virtual ~TQKPressureOutIntf() = default;
    virtual void SendData(const QString& Value) = 0;
};
