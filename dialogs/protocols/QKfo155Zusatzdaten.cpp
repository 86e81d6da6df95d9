/*
 * Derives language and programme kind from the record's mode once, at construction, and passes
 * them with the row to the print module.
 */
#include "protocols/QKfo155Zusatzdaten.h"

#include "protocols/QKProtocolDetail.h"
#include "report/QKdmPrint.h"

TQKfo155Zusatzdaten::TQKfo155Zusatzdaten(QWidget* Owner, P155Row& Row, TQKDeviceContext& Device, float Volume)
    : TQKfoZusatzdaten(Owner, Row, Device, Volume), Row(Row),
      GermanFlag(QKProtocolDetail::IsGerman(Row.Mode)), ProgramKind(QKProtocolDetail::ProgramKind(Row.Mode))
{
}

void TQKfo155Zusatzdaten::SetUpPrint(TdmPrint& M) const
{
    M.Row155 = Row;
    M.Volume155 = Volume;
    M.MaxOD155 = float(MaxOperationalDepth());
    M.German = GermanFlag;
    // Is 1, 2 or 3, as ProgramKind returns it.
    M.SamplingMode = ProgramKind;
    M.DoBeforePrint155();
}
