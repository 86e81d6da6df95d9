// Arbitrary pattern and value through the number formatter.

#include "core/QKFunctions.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    double Value = 0;
    if (Size >= sizeof(Value)) {
        std::memcpy(&Value, Data, sizeof(Value));
        Data += sizeof(Value);
        Size -= sizeof(Value);
    }
    const QString Pattern =
        QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QString Text = FormatFloatDot(Pattern, Value);
    if (Pattern.size() > 224 && !Text.isEmpty())
        __builtin_trap();
    FloatToStr(Value);
    return 0;
}
