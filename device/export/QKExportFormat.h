#pragma once
// Fast text for the export: numbers and times written straight into a byte
// buffer, giving exactly what FormatFloatDot and FormatDateTime give for the
// channels' fixed formats ("0" to "0.00000000") and for "hh:nn:ss"; other
// formats go through FormatFloatDot.

#include "core/QKFunctions.h"

#include <string>

class TQKNumberWriter
{
  public:
    explicit TQKNumberWriter(const QString& Format);
    void Append(std::string& Out, double Value) const;
    bool Fast() const { return FFast; }
    // A fast format's number written at At, which has MaxLength() bytes of
    // room; the end of the text, or null (nothing written) for values that
    // only Append writes: not finite or too large.
    char* Write(char* At, double Value) const;
    size_t MaxLength() const { return size_t(FFrac) + 22; }
    // The ways Append takes for a fast format, in turn, open to tests that
    // check they agree: the scaled value as a double and its exact error, and
    // exact integer scaling, which each decline (false, nothing written)
    // where the rounding is too close to call, and the digit string.
    bool AppendByProduct(std::string& Out, double Value) const;
    bool AppendByScaling(std::string& Out, double Value) const;
    void AppendByDigits(std::string& Out, double Value) const;

  private:
    char* WriteByProduct(char* At, double Value) const;
    char* WriteByScaling(char* At, double Value) const;
    // Out grows by what Path writes; false where it declines.
    bool AppendBy(char* (TQKNumberWriter::*Path)(char*, double) const, std::string& Out, double Value) const;
    QString FFormat;
    bool FFast = false;
    int FFrac = 0;
    double FScale = 1;                                               // 10^FFrac
    char* (*FWriteFixed)(char*, unsigned long long, bool) = nullptr; // FFrac's digit writer
};

// "hh:nn:ss" of DT; Write... put it at At (8 bytes of room) and give its end.
void AppendTimeOfDay(std::string& Out, TDateTime DT);
char* WriteTimeOfDay(char* At, TDateTime DT);
void AppendUnsigned(std::string& Out, quint32 Value);
char* WriteUnsigned(char* At, quint32 Value); // 10 bytes of room
// 8-bit text (the program's code page): characters beyond it become "?".
void AppendText(std::string& Out, const QString& Text);
