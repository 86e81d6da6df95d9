#include "base/QKfoDisplayOnly.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TQKfoDisplayOnly::TQKfoDisplayOnly(TQKDevComp& AComp, const TQKDisplayOnlyType& Type)
    : TQKfoControlling(AComp, false)
{
    for (const TQKDisplayValueRow& Row : Type.Rows) {
        QLabel* Value = AddValueLabel(Row.ValueName, Row.Caption);
        if (Row.Unit.isEmpty())
            continue;
        // The unit follows the caption on the value's line.
        auto* Unit = new QLabel(Row.Unit, paLeft);
        if (!Row.UnitName.isEmpty())
            Unit->setObjectName(Row.UnitName);
        if (auto* Line =
                qobject_cast<QHBoxLayout*>(LeftLayout()->itemAt(LeftLayout()->count() - 1)->layout()))
            Line->addWidget(Unit);
        Q_UNUSED(Value);
    }
    LeftLayout()->addStretch(1);
    SetHelpText(Type.Title);
}
