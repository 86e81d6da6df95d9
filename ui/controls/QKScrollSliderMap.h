#pragma once
// Maps the 64-bit scroll range onto the int range of the platform's scroll
// bar: one to one while it fits, else in equal steps of Scale units.

#include <QtGlobal>

struct TQKScrollSliderMap
{
    // Largest range the slider holds one to one.
    static constexpr qint64 kMaxSliderSpan = qint64(1) << 30;

    qint64 Min = 0;   // position at slider value 0
    qint64 Max = 0;   // largest position
    qint64 Last = 0;  // position of the thumb at the slider's end
    qint64 Scale = 1; // positions per slider step
    int Maximum = 0;  // slider maximum (the thumb's start at the end)
    int Page = 0;     // slider page step

    static TQKScrollSliderMap For(qint64 AMin, qint64 AMax, qint64 APageSize);
    int ToSlider(qint64 Position) const;
    qint64 FromSlider(int Value) const;
};
