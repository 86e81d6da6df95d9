#pragma once
// The Addon Data of an injection-sampler protocol (English only).

#include "protocols/QKfoZusatzdaten.h"
#include "report/QKProtocolRows.h"

class TQKfo156Zusatzdaten : public TQKfoZusatzdaten
{
    Q_OBJECT

  public:
    TQKfo156Zusatzdaten(QWidget* Owner, P156Row& Row, TQKDeviceContext& Device, float Volume);

    P156Row& Row;
    const quint8 ProgramKind;

  protected:
    bool GermanCaptions() const override { return false; }
    QString TemplateName() const override { return QStringLiteral("156.fr3"); }
    void SetUpPrint(TdmPrint& M) const override;
};
