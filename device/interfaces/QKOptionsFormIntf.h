/*
 * Keeps a channel's options dialog apart from the channel: TQKOptionsValues carries the present
 * settings in, TQKOptionsCallbacks carries each change out, and Exec runs the dialog.
 */
#pragma once
// A channel's options dialog. It changes the channel only through the
// callbacks it is given.

#include "core/QKColor.h"

#include <QString>
#include <functional>

// Plain values without a link back: writing to a field here does not change the channel.
struct TQKOptionsValues
{
    QString CompUnit;
    int DefaultDecimals = 0;
    int Decimals = 0;
    double DefaultYMax = 0, DefaultYMin = 0;
    double YAxisMax = 0, YAxisMin = 0;
    int Filter1Range = 0;
    int FilterNo = 0;
    bool DoAlarmLow = false, DoAlarmHigh = false;
    double AlarmLow = 0, AlarmHigh = 0;
    bool LineInverted = false, LineVisible = true;
    bool ValueWindowExists = false;
    int PenWidth = 1;
    TColor CompColor = clBlack;
};

// Calling an empty std::function throws std::bad_function_call, so a callback must be set or
// tested before its call.
struct TQKOptionsCallbacks
{
    std::function<void(TColor)> Color;
    std::function<void(int)> PenWidth;
    std::function<void(bool)> LineVisible;
    std::function<void(bool)> LineInverted;
    std::function<void(bool)> ValueWindow;
    std::function<void(double)> AlarmHigh;
    std::function<void(double)> AlarmLow;
    std::function<void(bool)> DoAlarmHigh;
    std::function<void(bool)> DoAlarmLow;
    // Both ends travel in one call, so the receiver never has to work with a half-changed range;
    // the alarm limits come singly.
    std::function<void(double Min, double Max)> AxisRange;
    std::function<void(int)> Decimals;
    std::function<void(int)> FilterNo; // 1 averaging on, 0 off
    std::function<void(int)> FilterRange;
};

class TQKOptionsFormIntf
{
  public:
    virtual ~TQKOptionsFormIntf() = default;
    virtual void SetCaption(const QString& Caption) = 0;
    virtual void SetColorStrip(TColor Color) = 0;
    // Shows the dialog modally.
    virtual void Exec() = 0;
};
