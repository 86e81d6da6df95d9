/*
 * Fixes the addon form's language from the record's mode bit and hands row, volume and depth limit
 * to the print module.
 */
#include "protocols/QKfo140Zusatzdaten.h"

#include "protocols/QKProtocolDetail.h"
#include "report/QKdmPrint.h"

TQKfo140Zusatzdaten::TQKfo140Zusatzdaten(QWidget* Owner, P140Row& Row, TQKDeviceContext& Device, float Volume)
    : TQKfoZusatzdaten(Owner, Row, Device, Volume), Row(Row), GermanFlag(QKProtocolDetail::IsGerman(Row.Mode))
{
}

void TQKfo140Zusatzdaten::SetUpPrint(TdmPrint& M) const
{
    M.Row140 = Row;
    M.Volume140 = Volume;
    M.MaxOD140 = float(MaxOperationalDepth());
    M.German = GermanFlag;
    // Runs last, when the fields above are set.
    M.DoBeforePrint140();
}
