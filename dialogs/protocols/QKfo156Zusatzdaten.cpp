#include "protocols/QKfo156Zusatzdaten.h"

#include "protocols/QKProtocolDetail.h"
#include "report/QKdmPrint.h"

TQKfo156Zusatzdaten::TQKfo156Zusatzdaten(QWidget* Owner, P156Row& Row, TQKDeviceContext& Device, float Volume)
    : TQKfoZusatzdaten(Owner, Row, Device, Volume), Row(Row),
      ProgramKind(QKProtocolDetail::ProgramKind(Row.Mode))
{
}

void TQKfo156Zusatzdaten::SetUpPrint(TdmPrint& M) const
{
    M.Row156 = Row;
    M.Volume156 = Volume;
    M.MaxOD156 = float(MaxOperationalDepth());
    M.SamplingMode = ProgramKind;
}
