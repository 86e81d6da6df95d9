// The one row of facts per instrument type: every type the program can make
// from the instrument's list has its row, no row names a type the program
// cannot make, and a program button a row names exists.

#include "QKComponentTypes.h"
#include "comp/QKCompTypeFacts.h"
#include "comp/QKComponentRegistry.h"

#include <gtest/gtest.h>

namespace {

constexpr int FirstProgramType = 32767; // the battery, computed channels and buttons

TEST(CompTypeFacts, EveryRegisteredInstrumentTypeHasItsRowAndNoOther)
{
    RegisterAllComponentTypes();
    int Rows = 0;
    for (int Type = 0; Type < FirstProgramType; ++Type) {
        const TCompTypeLayout* L = CompTypeLayout(quint16(Type));
        EXPECT_EQ(QKComponentRegistry::IsRegistered(quint16(Type)), L != nullptr) << Type;
        if (!L)
            continue;
        ++Rows;
        EXPECT_EQ(L->Type, Type);
        if (L->ProgramButton != 0) {
            EXPECT_GE(L->ProgramButton, FirstProgramType) << Type;
            EXPECT_TRUE(QKComponentRegistry::IsRegistered(L->ProgramButton)) << Type;
        }
    }
    EXPECT_EQ(Rows, int(std::size(CompTypeLayouts))) << "every row once";
    for (int Type = FirstProgramType; Type <= 0xFFFF; ++Type)
        EXPECT_EQ(CompTypeLayout(quint16(Type)), nullptr) << Type;
    QKComponentRegistry::Clear();
}

} // namespace
