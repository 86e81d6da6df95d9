// Arbitrary report templates: reading never crashes, and whatever is read is
// laid out over a few small data sets without running away.
#include "report/QKReport.h"
#include "report/QKUserDataSet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TQKReportTemplate T;
    QString Error;
    if (!TQKReportTemplate::Parse(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)), T, Error))
        return 0;
    TQKUserDataSet Sets[] = {TQKUserDataSet(QStringLiteral("dsMain")),
                             TQKUserDataSet(QStringLiteral("dsData")),
                             TQKUserDataSet(QStringLiteral("dsRow"))};
    TQKReport R;
    R.SetTemplate(std::move(T));
    for (TQKUserDataSet& D : Sets) {
        D.RangeEndCount = 3;
        D.OnGetValue = [&D](const QString& Field, QString& V) { V = Field + QString::number(D.RecNo()); };
        R.AddDataSet(&D);
    }
    R.StartPreparation();
    // Bounded: a template of zero-height bands would otherwise fill pages forever.
    for (int Step = 0; Step < 20 && !R.PrepareStep(5); ++Step) {
    }
    for (int I = 0; I < R.PageCount() && I < 10; ++I)
        (void)R.Page(I);
    return 0;
}
