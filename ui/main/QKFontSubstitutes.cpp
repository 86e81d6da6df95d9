#include "main/QKFontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes()
{
    // Metric-compatible faces first, a condensed face as the last resort.
    const QStringList Narrow = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans Condensed")};
    for (const char* Family : {"Arial", "MS Sans Serif", "Small Fonts"})
        if (QFont::substitutes(QString::fromLatin1(Family)).isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(Family), Narrow);
}
