/*
 * Checks the controlling types that mostly carry just a number and a name, and the registry that
 * creates components by number. A table pairs each plain type with a factory and its expected name
 * and dialog, and the tests walk through it with a fresh component per row. Device.Comps holds
 * plain pointers to components owned by the test, so it is emptied before they are destroyed.
 */
#include "MemorySimDevice.h"

#include "QKControllingTypesRegistration.h"
#include "comp/QKComponentRegistry.h"
#include "controlling/QKClock105.h"
#include "controlling/QKPlainControllingTypes.h"
#include "memories/QKDataMemories.h"
#include "memories/QKFileMemory139.h"
#include "memories/QKProtocolMemories.h"

#include <functional>
#include <typeinfo>

namespace {

struct TPlainCase
{
    quint16 Type;
    std::function<TQKDevComp*(TQKDeviceContext&)> Create;
    const char* Name;
    bool HasDialog;
};

// A constructor has no address, so this wrapper gives the table something callable for each class.
// The caller takes ownership of the returned object.
template <class T> TQKDevComp* New(TQKDeviceContext& D)
{
    return new T(D);
}

// Type 100 is the one row with a dialog; 124 has a name but none, which shows that a name alone
// does not make a row open one.
const TPlainCase PlainCases[] = {
    {100, New<TQK100>, "Topside Relay", true},
    {101, New<TQK101>, "", false},
    {102, New<TQK102>, "", false},
    {103, New<TQK103>, "", false},
    {123, New<TQK123>, "", false},
    {124, New<TQK124>, "Set Measureinterval", false},
};

using DeckUnitTypes = ControllingTypesTest;

TEST_F(DeckUnitTypes, CarryTheirNumberAndNameAndAskTheInstrumentNothing)
{
    for (const TPlainCase& Case : PlainCases) {
        // The device is shared by the rows, so the list is emptied before the constructor runs and
        // then holds just what this type has sent.
        Device.Sent.clear();
        std::unique_ptr<TQKDevComp> C(Case.Create(Device));
        EXPECT_EQ(C->CompType, Case.Type);
        EXPECT_EQ(C->ClassName, QStringLiteral("TQK%1").arg(Case.Type));
        EXPECT_EQ(C->CompName, QString::fromLatin1(Case.Name)) << Case.Type;
        EXPECT_TRUE(C->CompUnit.isEmpty());
        EXPECT_EQ(C->CurrentDraw, 0.0);
        EXPECT_FALSE(C->HasData);
        EXPECT_TRUE(C->ConfigText.isEmpty());
        // The query succeeds although nothing is sent or recorded, and the requery below returns
        // false because no configuration has changed.
        EXPECT_TRUE(C->QueryConfiguration());
        EXPECT_FALSE(C->RequeryConfiguration()) << Case.Type;
        EXPECT_TRUE(Device.Sent.empty()) << Case.Type;
        EXPECT_EQ(Device.RecordSize, 0);
    }
}

TEST_F(DeckUnitTypes, OnlyTheDeckUnitOpensADialogEvenWhenTheFactoryHoldsOne)
{
    for (const TPlainCase& Case : PlainCases) {
        std::unique_ptr<TQKDevComp> C(Case.Create(Device));
        Device.Comps = {C.get()};
        OpenInControllingMode(*C);
        EXPECT_EQ(C->ControllingForm != nullptr, Case.HasDialog) << Case.Type;
        EXPECT_EQ(C->Selected, Case.HasDialog) << Case.Type;
        if (Case.HasDialog)
            EXPECT_EQ(Forms.back()->Caption, QStringLiteral("Topside Relay []"));
        // The form and the component list are reset before C goes out of scope, so the next row
        // starts without a pointer to the destroyed component.
        Device.SetCurrentForm(nullptr);
        Device.Comps.clear();
    }
}

TEST_F(DeckUnitTypes, AClickOnARowWithoutDialogChangesNothing)
{
    TQK124 C(Device);
    Device.Comps = {&C};
    // A dialog is registered for 124 on purpose: the click must be refused by the component
    // itself, not for want of a dialog to create.
    RegisterDialog(124);
    Device.Controlling = true;
    C.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(10, 5)});
    EXPECT_EQ(C.ControllingForm, nullptr);
    EXPECT_EQ(Device.CurrentForm(), nullptr);
    EXPECT_EQ(Device.SelectedComp, nullptr);
    Device.Comps.clear();
}

struct TRegisteredCase
{
    quint16 Type;
    std::function<bool(TQKDevComp*)> IsClass;
};

// Compares the exact dynamic type, so a derived or sibling class registered under the number
// fails. The null check comes first because typeid on a dereferenced null pointer throws.
template <class T> bool Is(TQKDevComp* C)
{
    return C && typeid(*C) == typeid(T);
}

TEST_F(DeckUnitTypes, RegistrationCreatesEveryClassByItsNumber)
{
    const TRegisteredCase Cases[] = {
        {100, Is<TQK100>}, {101, Is<TQK101>}, {102, Is<TQK102>}, {103, Is<TQK103>},
        {123, Is<TQK123>}, {124, Is<TQK124>}, {105, Is<TQK105>}, {118, Is<TQK118>},
        {132, Is<TQK132>}, {133, Is<TQK133>}, {145, Is<TQK145>}, {146, Is<TQK146>},
        {139, Is<TQK139>}, {140, Is<TQK140>}, {155, Is<TQK155>}, {156, Is<TQK156>},
    };
    RegisterControllingTypes();
    for (const TRegisteredCase& Case : Cases) {
        // Stops the test here if the number is unknown, since the lines below use the created
        // object.
        ASSERT_TRUE(QKComponentRegistry::IsRegistered(Case.Type)) << Case.Type;
        std::unique_ptr<TQKDevComp> C(QKComponentRegistry::Create(Case.Type, Device));
        EXPECT_TRUE(Case.IsClass(C.get())) << Case.Type;
        EXPECT_EQ(C->CompType, Case.Type);
    }
}

} // namespace
