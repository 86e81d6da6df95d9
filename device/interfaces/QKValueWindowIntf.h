#pragma once
// A channel's value window: its value in big digits. Implemented by the
// window in the user interface, created through the device context.

#include "core/QKColor.h"

#include <QString>
#include <functional>

class TQKIniFile;

class TQKValueWindowIntf
{
  public:
    virtual ~TQKValueWindowIntf() = default;
    virtual void SetValueText(const QString& Text) = 0;
    // The text the digits are sized for; adjusts the text size.
    virtual void SetSizingText(const QString& Text) = 0;
    virtual void SetCaption(const QString& Caption) = 0;
    virtual void SetColorStrip(TColor Color) = 0;
    virtual void SetTextColor(TColor Color) = 0;
    // Position keys of the channel's section (defaults 300, 300).
    virtual void ReadPosition(TQKIniFile& Ini, const QString& Section) = 0;
    virtual void SavePosition(TQKIniFile& Ini, const QString& Section) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetFocus() = 0;
    // Frees the window once its pending events are handled.
    virtual void Release() = 0;
    // Set by the channel: the operator closed the window.
    std::function<void()> OnClosed;
};
