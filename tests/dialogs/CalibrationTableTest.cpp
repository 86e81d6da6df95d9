// The calibration table takes its edits and range selectors from the type
// facts: the edits and the radio items each type's dialog shows.

#include "calibration/QKCalibrationTypes.h"

#include <gtest/gtest.h>

namespace {

// Pins the calibration table to a hand-written list of what each type's dialog shows. A case gives
// the number of edits, the radio item texts and, in the same order, the range byte behind each
// item; empty lists mean no range selector. The test looks up each case by type and compares the
// row's fields with it, so a type added to the table needs a case here too.
struct TCase
{
    quint16 Type;
    int Edits;
    std::vector<QString> Items;
    std::vector<quint8> Ranges;
};

TEST(CalibrationTable, EditsAndRangeItemsOfEachType)
{
    const std::vector<QString> AutoTwo = {"Auto", "Range 1", "Range 2"};
    const std::vector<QString> Two = {"Range 1", "Range 2"};
    // The items are not in numeric order; the range list 0, 3, 1, 4, 2 must follow the same order
    // or a button would select the wrong range.
    const std::vector<QString> AutoFour = {"Auto", "Range 3", "Range 1", "Range 4", "Range 2"};
    const std::vector<TCase> Cases = {
        {106, 9, {}, {}},
        {131, 10, {}, {}},
        {135, 9, {}, {}},
        {151, 4, {}, {}},
        {107, 1, {}, {}},
        {108, 1, {}, {}},
        {134, 1, {}, {}},
        {136, 1, {}, {}},
        {130, 1, {}, {}},
        {110, 3, {}, {}},
        {111, 3, {}, {}},
        {171, 4, {}, {}},
        {137, 2, {}, {}},
        {147, 2, {}, {}},
        {168, 2, {}, {}},
        {138, 3, {}, {}},
        {141, 4, {}, {}},
        {112, 2, {}, {}},
        {113, 9, {}, {}},
        {114, 4, {}, {}},
        {32775, 8, {}, {}},
        {144, 17, {}, {}},
        {154, 16, {}, {}},
        {164, 10, {}, {}},
        {115, 4, AutoTwo, {0, 1, 2}},
        {142, 4, Two, {1, 2}},
        {143, 4, Two, {1, 2}},
        {116, 8, AutoFour, {0, 3, 1, 4, 2}},
        {117, 8, AutoFour, {0, 3, 1, 4, 2}},
    };
    // The lookups below find a missing type; this count finds a row that has no case.
    EXPECT_EQ(CalibrationTypes().size(), Cases.size());
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Type);
        const TQKCalibrationRow* Row = FindCalibrationType(C.Type);
        ASSERT_NE(Row, nullptr);
        EXPECT_EQ(int(Row->Coefficients.size()), C.Edits);
        EXPECT_EQ(Row->RangeItems, C.Items);
        EXPECT_EQ(Row->RangeOfItem, C.Ranges);
        // Each range has two coefficients and "Auto" has none: 8 edits make 4 ranges for type 116
        // although it shows 5 items.
        EXPECT_EQ(Row->RangeCount, C.Items.empty() ? 0 : C.Edits / 2);
        // Holds in both directions: a selector without items fails as well as items without a
        // selector.
        EXPECT_EQ(Row->Extra == TCalibrationExtra::RangeSelector, !C.Items.empty());
    }
}

} // namespace
