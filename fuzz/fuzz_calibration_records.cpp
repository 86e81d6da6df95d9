// Configuration records as a replayed or offline log brings them: rebuilding
// the calibration records and taking coefficients from memory bytes must
// never read past the bytes given, and keep one record per coefficient.

#include "../tests/device/DevCompFakes.h"
#include "comp/QKDevCompMonitoring.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int RecordSize = 10;

TFakeDevice& Device()
{
    static QTemporaryDir Dir;
    static TFakeDevice D(Dir.filePath("Velmora3.INI"));
    // Settings stay in memory for the whole run: every channel writes its keys when it goes,
    // and a file save per input was most of the target's time.
    static const bool Batched = (D.Ini.BeginUpdate(), true);
    (void)Batched;
    return D;
}

TQKChannelDefaults Defaults(quint16 Type, quint8 Ranges)
{
    TQKChannelDefaults D;
    D.CompType = Type;
    D.ClassName = "TQK" + QString::number(Type);
    D.RangeCount = Ranges;
    D.CoefCounts = {3, 2, 4, 1};
    return D;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 3)
        return 0;
    const quint16 Type = quint16(100 + Data[0] % 72);
    const quint8 Ranges = quint8(1 + Data[1] % 4);
    const size_t Split = Data[2] % (Size - 2);
    const QByteArray Rest =
        QByteArray::fromRawData(reinterpret_cast<const char*>(Data + 3), static_cast<qsizetype>(Size - 3));

    Device().Sent.clear();
    TQKDevCompMonitoring C(Device(), Defaults(Type, Ranges));
    C.ApplyInformationReply(Rest);
    C.ConfigText = Rest.left(qsizetype(Split));
    QByteArray Bytes = Rest.mid(qsizetype(Split));
    QByteArray Config;
    C.CalibrationRecordsFromBytes(Bytes, Config);
    C.BuildCalibrationRecords();
    const int Coefs = C.TotalCoefficients();
    if (C.ConfigText.size() < Coefs * RecordSize || C.ConfigText.size() > Coefs * RecordSize + 257)
        std::abort();
    return 0;
}
