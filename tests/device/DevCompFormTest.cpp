// Opening controlling dialogs: creation, hand-over between components, the
// diagram window, group members.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"
#include "comp/QKDevCompControllingGroup.h"

#include <gtest/gtest.h>

namespace {

// SetUp registers a form creator for TypeA and TypeB but not for TypeWithoutDialog, which is what
// makes the latter a type without a dialog.
constexpr quint16 TypeA = 105, TypeB = 157, TypeWithoutDialog = 100;

// Starts each test in controlling mode with the diagram window as current form. Member order
// matters: Dir has to exist before Device, whose INI path lies in it. Components are locals of the
// tests, so they are destroyed before Forms and can still release their dialogs.
class DevCompFormTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};
    std::vector<std::unique_ptr<TFakeForm>> Forms;
    std::vector<TFakeForm*> Released;
    int Created = 0;

    void SetUp() override
    {
        // The creator keeps the form in Forms and returns a bare pointer, so a released form stays
        // readable until the fixture ends. Created counts the creations, which shows whether a
        // dialog was made anew or reused.
        for (quint16 T : {TypeA, TypeB})
            Device.Factory.Register(T, [this](TQKDevComp& C) {
                ++Created;
                Forms.push_back(std::make_unique<TFakeForm>(&C, &Released));
                return Forms.back().get();
            });
        Device.Controlling = true;
        Device.FCurrentForm = &Device.Diagram;
    }
    // The downcast holds because the creators registered in these tests make TFakeForm objects. A
    // null ControllingForm stays null.
    TFakeForm* FormOf(TQKDevComp& C) { return static_cast<TFakeForm*>(C.ControllingForm); }
};

// Keeps the members in click order, one entry per click, so repeated clicks on one member can be
// counted.
class TFakeSelector : public TQKProgramSelectorIntf
{
  public:
    void MemberClicked(TQKDevCompControllingGroup& M) override { Clicked.push_back(&M); }
    std::vector<TQKDevCompControllingGroup*> Clicked;
};

} // namespace

// The diagram window is treated differently from a dialog: it is hidden and not released, so it
// can be shown again later.
TEST_F(DevCompFormTest, FirstOpeningCreatesRefreshesAndTakesTheDiagramWindowsPlace)
{
    TQKTestControlling A(Device, TypeA, "Clock");
    A.CompColor = clMaroon;
    A.OpenControllingForm();
    TFakeForm* F = FormOf(A);
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(A.Refreshes, 1);
    EXPECT_EQ(F->Caption, "Clock []");
    EXPECT_EQ(F->Shown, 1);
    EXPECT_EQ(F->Focused, 1);
    EXPECT_EQ(Device.FCurrentForm, F);
    EXPECT_EQ(Device.ColorPanel, clMaroon);
    EXPECT_EQ(Device.SelectedComp, &A);
    EXPECT_TRUE(Device.Diagram.Hidden) << "the diagram window is only hidden";
    EXPECT_EQ(Device.Diagram.ReleasedCount, 0);
}

// Created runs 1, 2, 3 over the openings of A, B and A again. A is refreshed twice because a
// refresh goes with each creation. Its pointer has to be reset on release, or the third opening
// would show the released form.
TEST_F(DevCompFormTest, OpeningAnotherComponentReleasesTheDialogShownBefore)
{
    TQKTestControlling A(Device, TypeA, "Clock");
    TQKTestControlling B(Device, TypeB, "Motors");
    A.OpenControllingForm();
    TFakeForm* FA = FormOf(A);
    B.OpenControllingForm();
    ASSERT_EQ(Released.size(), 1u);
    EXPECT_EQ(Released[0], FA);
    EXPECT_EQ(A.ControllingForm, nullptr);
    EXPECT_EQ(Device.FCurrentForm, FormOf(B));
    A.OpenControllingForm();
    EXPECT_EQ(Created, 3) << "a released dialog is created anew";
    EXPECT_EQ(A.Refreshes, 2);
}

TEST_F(DevCompFormTest, ReopeningTheCurrentDialogOnlyShowsAndFocusesIt)
{
    TQKTestControlling A(Device, TypeA, "Clock");
    A.OpenControllingForm();
    TFakeForm* F = FormOf(A);
    // A caption that the component would never write: if reopening set the caption again, "kept"
    // would be lost.
    F->Caption = "kept";
    A.OpenControllingForm();
    EXPECT_EQ(Created, 1);
    EXPECT_EQ(A.Refreshes, 1);
    EXPECT_EQ(F->Caption, "kept");
    EXPECT_EQ(F->Shown, 2);
    EXPECT_EQ(F->Focused, 2);
    EXPECT_TRUE(Released.empty());
}

TEST_F(DevCompFormTest, TypeWithoutDialogOpensNothing)
{
    TQKTestControlling A(Device, TypeA, "Clock");
    A.OpenControllingForm();
    TQKTestControlling N(Device, TypeWithoutDialog, "Plain");
    N.OpenControllingForm();
    EXPECT_EQ(N.ControllingForm, nullptr);
    EXPECT_EQ(Device.FCurrentForm, FormOf(A)) << "the shown dialog stays";
    EXPECT_TRUE(Released.empty());
}

// The inner block ends the life of A while the fixture still stands. The device must not keep a
// current form whose component is gone.
TEST_F(DevCompFormTest, FreeingAComponentReleasesItsDialogAndClearsTheCurrentForm)
{
    {
        TQKTestControlling A(Device, TypeA, "Clock");
        A.OpenControllingForm();
    }
    EXPECT_EQ(Released.size(), 1u);
    EXPECT_EQ(Device.FCurrentForm, nullptr);
}

// The press opens the dialog, and MouseUp just takes Pressed back. With a width of 200, x = 3
// misses the button, while the corner point (200, 22) still hits it.
TEST_F(DevCompFormTest, DialogOpensOnThePressOfTheNameButtonUnlessBusy)
{
    TQKTestControlling A(Device, TypeA, "Clock");
    A.SetCompWidth(200);
    Device.IsBusy = true;
    A.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(50, 10)});
    EXPECT_EQ(A.ControllingForm, nullptr);
    Device.IsBusy = false;
    A.MouseDown({Qt::RightButton, Qt::NoModifier, QPoint(50, 10)});
    EXPECT_EQ(A.ControllingForm, nullptr);
    A.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(3, 10)});
    EXPECT_EQ(A.ControllingForm, nullptr) << "left of the name button";
    A.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(200, 22)});
    EXPECT_NE(A.ControllingForm, nullptr) << "edges included";
    EXPECT_TRUE(A.Pressed);
    A.MouseUp({Qt::LeftButton, Qt::NoModifier, QPoint(200, 22)});
    EXPECT_FALSE(A.Pressed);
}

// The selector hears of each click, even when no dialog follows: Clicked grows to 1 and then 2
// while ControllingForm stays null. At the third click GroupEnabled is still false, so being
// checked is enough, provided that controlling mode is on.
TEST_F(DevCompFormTest, GroupMemberClickReachesTheSelectorFirst)
{
    TFakeSelector S;
    TQKDevCompControllingGroup M(Device, {TypeB, "TQK157", "Program", "", clBlack, 0.0});
    M.AttachToSelector(&S);
    EXPECT_TRUE(M.Visible && M.IsRow && M.RowVisible);
    EXPECT_FALSE(M.CheckBitmap.isNull());

    M.GroupEnabled = false;
    M.NameButtonClick();
    EXPECT_EQ(S.Clicked.size(), 1u);
    EXPECT_EQ(M.ControllingForm, nullptr) << "neither enabled nor checked";

    M.SetChecked(true);
    Device.Controlling = false;
    M.NameButtonClick();
    EXPECT_EQ(S.Clicked.size(), 2u);
    EXPECT_EQ(M.ControllingForm, nullptr) << "outside controlling mode";

    Device.Controlling = true;
    M.NameButtonClick();
    EXPECT_NE(M.ControllingForm, nullptr);
}

TEST_F(DevCompFormTest, ChannelSelectedInControllingModeBecomesCurrentAndOpensItsDialog)
{
    // SetUp covers types 105 and 157 only, so the channel's type 110 needs its own creator before
    // the click.
    Device.Factory.Register(110, [this](TQKDevComp& C) {
        Forms.push_back(std::make_unique<TFakeForm>(&C, &Released));
        return Forms.back().get();
    });
    TQKTestControlling A(Device, TypeA, "Clock");
    A.OpenControllingForm();
    TQKTest110 T(Device);
    // Cleared so that the click alone can account for the channel being current afterwards.
    Device.Current = nullptr;
    T.MouseDown({Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)});
    EXPECT_EQ(Device.Current, &T);
    EXPECT_EQ(Device.FCurrentForm, T.ControllingForm);
    EXPECT_EQ(A.ControllingForm, nullptr);
}

TEST_F(DevCompFormTest, HidingTheCurrentChannelMovesLaterRowsUpAndHandsTheAxisOn)
{
    Device.Controlling = false;
    Device.CurrentView = vwTimeGraph;
    TQKTest110 T1(Device), T2(Device), T3(Device);
    int I = 0;
    for (TQKDevComp* C :
         {static_cast<TQKDevComp*>(&T1), static_cast<TQKDevComp*>(&T2), static_cast<TQKDevComp*>(&T3)}) {
        C->CompIndex = I;
        // Rows lie 27 apart, which gives tops of 10, 37 and 64. Hiding the second row moves the
        // third from 64 to 37, and showing it again restores both.
        C->Top = 10 + 27 * I++;
        Device.Comps.append(C);
    }
    // T2 has to be the current channel here: the time graph axis belongs to it, so hiding it must
    // ask once for another selection.
    Device.Current = &T2;
    T2.SetCompVisible(false);
    EXPECT_EQ(T3.Top, 37) << "moved into the hidden row's place";
    EXPECT_FALSE(T2.LineVisible);
    EXPECT_FALSE(T2.RowVisible);
    EXPECT_EQ(Device.TimeGraphSelections, 1);
    T2.SetCompVisible(true);
    EXPECT_EQ(T2.Top, 37);
    EXPECT_EQ(T3.Top, 64);
}
