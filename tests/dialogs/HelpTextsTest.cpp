// Every component type that has a dialog has a help text for it, and each
// calibration dialog's help names all the coefficients its edits show.

#include "HelpPanelCheck.h"

#include "QKDialogRegistrations.h"
#include "calibration/QKCalibrationTypes.h"
#include "comp/QKControllingFormFactory.h"
#include "help/QKHelpTexts.h"

#include <algorithm>
#include <limits>

TEST(HelpTexts, EveryTypeWithADialogHasADescription)
{
    RegisterControllingDialogs();
    const TQKControllingFormFactory& Factory = TQKControllingFormFactory::Instance();
    int Dialogs = 0;
    for (int Type = 0; Type <= std::numeric_limits<quint16>::max(); ++Type) {
        if (!Factory.HasForm(quint16(Type)))
            continue;
        ++Dialogs;
        // The dialog puts its title above the text.
        const QString Plain = HelpPlainText(QStringLiteral("<b>TITLE</b>") + HelpTextOf(quint16(Type)));
        EXPECT_GE(DescriptionWords(Plain), MinDescriptionWords) << Type;
    }
    EXPECT_GT(Dialogs, 0);
    EXPECT_TRUE(HelpTextOf(1).isEmpty()) << "a type without a dialog has no help";
}

TEST(HelpTexts, ACalibrationHelpNamesEachCoefficientAsItsEditIsCaptioned)
{
    for (const TQKCalibrationRow& Row : CalibrationTypes()) {
        SCOPED_TRACE(Row.Type);
        const QString Plain = HelpPlainText(HelpTextOf(Row.Type));
        for (const int Index : Row.Coefficients) {
            const auto Own = Row.EditCaptions.find(Index);
            const QString Caption =
                Own == Row.EditCaptions.end() ? QStringLiteral("Cal %1").arg(Index) : Own->second;
            EXPECT_TRUE(NamesCoefficient(Plain, Caption)) << Caption.toStdString();
        }
        // What the edits do not show, the help does not name either.
        for (int Index = 0; Index < 20; ++Index)
            if (std::find(Row.Coefficients.begin(), Row.Coefficients.end(), Index) == Row.Coefficients.end())
                EXPECT_FALSE(NamesCoefficient(Plain, QStringLiteral("Cal %1").arg(Index))) << Index;
    }
}
