#pragma once
// The Addon Data of a 64-byte water-sampler protocol, in the record's language.

#include "protocols/QKfoZusatzdaten.h"
#include "report/QKProtocolRows.h"

class TQKfo155Zusatzdaten : public TQKfoZusatzdaten
{
    Q_OBJECT

  public:
    TQKfo155Zusatzdaten(QWidget* Owner, P155Row& Row, TQKDeviceContext& Device, float Volume);

    P155Row& Row;
    const bool GermanFlag;
    const quint8 ProgramKind;

  protected:
    bool GermanCaptions() const override { return GermanFlag; }
    QString TemplateName() const override { return QStringLiteral("155.fr3"); }
    void SetUpPrint(TdmPrint& M) const override;
};
