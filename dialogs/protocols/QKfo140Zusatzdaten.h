#pragma once
// The Addon Data of a 32-byte water-sampler protocol, in the record's language.

#include "protocols/QKfoZusatzdaten.h"
#include "report/QKProtocolRows.h"

class TQKfo140Zusatzdaten : public TQKfoZusatzdaten
{
    Q_OBJECT

  public:
    TQKfo140Zusatzdaten(QWidget* Owner, P140Row& Row, TQKDeviceContext& Device, float Volume);

    P140Row& Row;
    const bool GermanFlag;

  protected:
    bool GermanCaptions() const override { return GermanFlag; }
    QString TemplateName() const override { return QStringLiteral("140.fr3"); }
    void SetUpPrint(TdmPrint& M) const override;
};
