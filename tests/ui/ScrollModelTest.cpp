#include "controls/QKScrollModel.h"
#include "controls/QKScrollSliderMap.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A model with range [0, 100], page 10, position 50 that counts its events.
class ScrollModelFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Model.SetSmallChange(3);
        Model.SetLargeChange(20);
        ASSERT_TRUE(Model.SetParams(50, 0, 100));
        Model.SetPageSize(10);
        Model.OnChange = [this] { ++Changes; };
        Model.OnRangeChanged = [this] { ++RangeChanges; };
    }

    TQKScrollModel Model;
    int Changes = 0;
    int RangeChanges = 0;
};

struct TParamsCase
{
    const char* Name;
    qint64 Position, Min, Max;
    bool Ok;
    qint64 NewPosition;
    int Changes;
};

const TParamsCase kParamsCases[] = {
    {"inside", 70, 0, 100, true, 70, 1},
    {"same position", 50, 0, 100, true, 50, 0},
    {"below Min clamps", -5, 0, 100, true, 0, 1},
    {"above Max clamps", 500, 0, 100, true, 100, 1},
    {"narrowed range moves the position", 50, 60, 80, true, 60, 1},
    {"page equal to Max", 50, 0, 10, true, 10, 1},
    {"Max below PageSize", 5, 0, 9, false, 50, 0},
    {"Max below Min", 5, 20, 19, false, 50, 0},
};

TEST_F(ScrollModelFixture, SetParamsFollowsTheRangeRules)
{
    for (const TParamsCase& C : kParamsCases) {
        SetUp();
        Changes = 0;
        EXPECT_EQ(Model.SetParams(C.Position, C.Min, C.Max), C.Ok) << C.Name;
        EXPECT_EQ(Model.Position(), C.NewPosition) << C.Name;
        EXPECT_EQ(Changes, C.Changes) << C.Name;
        if (C.Ok) {
            EXPECT_EQ(Model.Min(), C.Min) << C.Name;
            EXPECT_EQ(Model.Max(), C.Max) << C.Name;
            EXPECT_TRUE(Model.LastError().isEmpty()) << C.Name;
        } else {
            EXPECT_EQ(Model.Min(), 0) << C.Name;
            EXPECT_EQ(Model.Max(), 100) << C.Name;
            EXPECT_EQ(Model.LastError(), kScrollRangeErrorText) << C.Name;
        }
    }
}

TEST_F(ScrollModelFixture, PageSizeAboveMaxIsIgnored)
{
    Model.SetPageSize(100);
    EXPECT_EQ(Model.PageSize(), 100);
    EXPECT_EQ(RangeChanges, 1);
    Model.SetPageSize(101);
    EXPECT_EQ(Model.PageSize(), 100);
    Model.SetPageSize(100);
    EXPECT_EQ(RangeChanges, 1);
    // A Max below the page is refused now.
    EXPECT_FALSE(Model.SetMax(99));
}

struct TScrollCase
{
    const char* Name;
    TScrollCode Code;
    qint64 TrackPos;
    bool RightToLeft;
    qint64 Expected;
};

const TScrollCase kScrollCases[] = {
    {"line up", TScrollCode::scLineUp, 0, false, 47},
    {"line down", TScrollCode::scLineDown, 0, false, 53},
    {"page up", TScrollCode::scPageUp, 0, false, 30},
    {"page down", TScrollCode::scPageDown, 0, false, 70},
    {"top", TScrollCode::scTop, 0, false, 0},
    {"bottom", TScrollCode::scBottom, 0, false, 100},
    {"thumb position", TScrollCode::scPosition, 12, false, 12},
    {"thumb track", TScrollCode::scTrack, 88, false, 88},
    {"track beyond Max", TScrollCode::scTrack, 1000, false, 100},
    {"end of scroll keeps", TScrollCode::scEndScroll, 7, false, 50},
    {"line down mirrored", TScrollCode::scLineDown, 0, true, 47},
    {"page up mirrored", TScrollCode::scPageUp, 0, true, 70},
    {"track mirrored", TScrollCode::scTrack, 10, true, 90},
};

TEST_F(ScrollModelFixture, ScrollRequestsMoveThePosition)
{
    for (const TScrollCase& C : kScrollCases) {
        SetUp();
        Model.SetRightToLeft(C.RightToLeft);
        std::vector<qint64> Seen;
        Model.OnScroll = [&](TScrollCode Code, qint64& Pos) {
            EXPECT_EQ(Code, C.Code) << C.Name;
            Seen.push_back(Pos);
        };
        Model.Scroll(C.Code, C.TrackPos);
        ASSERT_EQ(Seen.size(), 1u) << C.Name;
        EXPECT_EQ(Seen[0], C.Expected) << "the handler sees the clamped position: " << C.Name;
        EXPECT_EQ(Model.Position(), C.Expected) << C.Name;
    }
}

TEST_F(ScrollModelFixture, ScrollHandlerDecidesTheFinalPosition)
{
    Model.OnScroll = [](TScrollCode, qint64& Pos) { Pos = 5; };
    Model.Scroll(TScrollCode::scPageDown);
    EXPECT_EQ(Model.Position(), 5);
    EXPECT_EQ(Changes, 1);
    // A rewritten position outside the range is clamped.
    Model.OnScroll = [](TScrollCode, qint64& Pos) { Pos = -40; };
    Model.Scroll(TScrollCode::scLineDown);
    EXPECT_EQ(Model.Position(), 0);
    // Keeping the old position fires no change.
    Changes = 0;
    Model.OnScroll = [this](TScrollCode, qint64& Pos) { Pos = Model.Position(); };
    Model.Scroll(TScrollCode::scBottom);
    EXPECT_EQ(Changes, 0);
}

TEST_F(ScrollModelFixture, RightToLeftMirrorsOnlyAHorizontalBar)
{
    Model.SetRightToLeft(true);
    ASSERT_TRUE(Model.SetParams(30, 20, 100));
    EXPECT_EQ(Model.WindowPosition(), 90);
    Model.SetKind(TScrollBarKind::sbVertical);
    EXPECT_EQ(Model.StepFactor(), 1);
    EXPECT_EQ(Model.WindowPosition(), 30);
}

TEST(TQKScrollModel, MillisecondPositionsBeyondThirtyTwoBits)
{
    // Eight weeks of samples in milliseconds.
    constexpr qint64 kEightWeeksMs = qint64(56) * 86400 * 1000;
    TQKScrollModel Model;
    Model.SetSmallChange(1000);
    Model.SetLargeChange(60000);
    ASSERT_TRUE(Model.SetParams(1, 1, kEightWeeksMs));
    Model.SetPageSize(3600000);
    Model.Scroll(TScrollCode::scBottom);
    EXPECT_EQ(Model.Position(), kEightWeeksMs);
    Model.Scroll(TScrollCode::scPageUp);
    EXPECT_EQ(Model.Position(), kEightWeeksMs - 60000);
    Model.Scroll(TScrollCode::scTrack, kEightWeeksMs / 2);
    EXPECT_EQ(Model.Position(), kEightWeeksMs / 2);
}

TEST(TQKScrollModel, StepsAtTheEndsOfTheRangeDoNotOverflow)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    TQKScrollModel Model;
    Model.SetLargeChange(kMax);
    ASSERT_TRUE(Model.SetParams(kMax, kMin, kMax));
    Model.Scroll(TScrollCode::scPageDown);
    EXPECT_EQ(Model.Position(), kMax);
    Model.SetParams(kMin, kMin, kMax);
    Model.Scroll(TScrollCode::scPageUp);
    EXPECT_EQ(Model.Position(), kMin);
    Model.SetRightToLeft(true);
    EXPECT_EQ(Model.WindowPosition(), kMax);
}

struct TMapCase
{
    const char* Name;
    qint64 Min, Max, Page;
    qint64 Scale;
    int Maximum;
};

const TMapCase kMapCases[] = {
    {"small range one to one", 1, 100, 0, 1, 99},
    {"page shortens the thumb's way", 0, 100, 10, 1, 91},
    {"page of the whole range", 0, 100, 101, 1, 0},
    {"eight weeks in ms", 1, qint64(56) * 86400000, 3600000, 5, 967680000 - 720000},
    {"widest range", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0,
     qint64(1) << 34, (1 << 30) - 1},
};

TEST(TQKScrollSliderMap, FitsEveryRangeIntoTheSlider)
{
    for (const TMapCase& C : kMapCases) {
        const TQKScrollSliderMap M = TQKScrollSliderMap::For(C.Min, C.Max, C.Page);
        EXPECT_EQ(M.Scale, C.Scale) << C.Name;
        EXPECT_EQ(M.Maximum, C.Maximum) << C.Name;
        EXPECT_EQ(M.ToSlider(C.Min), 0) << C.Name;
        EXPECT_EQ(M.FromSlider(0), C.Min) << C.Name;
        EXPECT_EQ(M.ToSlider(C.Max), M.Maximum) << C.Name;
        EXPECT_EQ(M.FromSlider(M.Maximum), M.Last) << C.Name;
    }
}

TEST(TQKScrollSliderMap, RoundTripsWithinOneStep)
{
    constexpr qint64 kMax = qint64(56) * 86400000;
    const TQKScrollSliderMap M = TQKScrollSliderMap::For(1, kMax, 0);
    for (qint64 P : {qint64(1), qint64(2), kMax / 3, kMax - 7}) {
        const qint64 Back = M.FromSlider(M.ToSlider(P));
        EXPECT_LE(Back, P);
        EXPECT_LT(P - Back, M.Scale);
    }
}

} // namespace
