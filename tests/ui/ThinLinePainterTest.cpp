#include "chart/QKThinLinePainter.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QRegion>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace {
constexpr int W = 48, H = 36;
const QColor Ink(200, 30, 90);
const QColor Paper(240, 250, 255);

std::string Describe(const QPolygon& L)
{
    std::ostringstream S;
    for (const QPoint& P : L)
        S << " (" << P.x() << "," << P.y() << ")";
    return S.str();
}

// Draws Lines through QPainter::drawPolyline and through the direct drawer on equal images; true when
// the pixels are equal.
bool SameAsQt(const std::vector<QPolygon>& Lines, QImage::Format Format, const QRect* Clip, int Width = W,
              int Height = H)
{
    QImage Qt(Width, Height, Format);
    Qt.fill(Paper);
    QImage Ours = Qt.copy();
    {
        QPainter P(&Qt);
        if (Clip)
            P.setClipRect(*Clip);
        QPen Pen(Ink, 1);
        Pen.setCosmetic(true);
        P.setPen(Pen);
        for (const QPolygon& L : Lines)
            P.drawPolyline(L);
    }
    {
        QPainter P(&Ours);
        if (Clip)
            P.setClipRect(*Clip);
        if (!TQKThinLinePainter::Paint(P, Lines, Ink))
            return false;
    }
    return Qt == Ours;
}

const QImage::Format Formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
const QRect ChartClip(5, 4, 30, 25);

TEST(ThinLinePainter, EdgeCasesDrawTheSamePixelsAsQt)
{
    const struct
    {
        const char* Name;
        QPolygon Line;
    } Cases[] = {
        {"single_point", {QPoint(10, 10)}},
        {"two_equal_points", {QPoint(10, 10), QPoint(10, 10)}},
        {"equal_consecutive_points",
         {QPoint(5, 5), QPoint(5, 5), QPoint(20, 9), QPoint(20, 9), QPoint(30, 30)}},
        {"vertical_turn_back", {QPoint(10, 5), QPoint(10, 20), QPoint(10, 8)}},
        {"horizontal_turn_back", {QPoint(5, 10), QPoint(30, 10), QPoint(12, 10)}},
        {"columns_first_low_high_last",
         {QPoint(10, 12), QPoint(10, 4), QPoint(10, 25), QPoint(10, 15), QPoint(11, 18), QPoint(11, 2),
          QPoint(11, 30), QPoint(11, 20), QPoint(12, 21), QPoint(12, 22)}},
        {"steep_step_to_the_next_column", {QPoint(10, 5), QPoint(11, 30), QPoint(12, 6)}},
        {"one_pixel_steps",
         {QPoint(3, 3), QPoint(4, 4), QPoint(5, 3), QPoint(6, 4), QPoint(6, 5), QPoint(5, 5)}},
        {"a_pixel_up_after_a_run", {QPoint(24, 20), QPoint(31, 20), QPoint(31, 19)}},
        {"closed", {QPoint(5, 5), QPoint(30, 8), QPoint(12, 25), QPoint(5, 5)}},
        {"closed_column", {QPoint(10, 5), QPoint(10, 20), QPoint(10, 5)}},
        {"diagonals", {QPoint(0, 0), QPoint(35, 35), QPoint(47, 23), QPoint(24, 0), QPoint(0, 24)}},
        {"image_border", {QPoint(0, 0), QPoint(47, 0), QPoint(47, 35), QPoint(0, 35), QPoint(0, 1)}},
        {"across_from_left_to_right", {QPoint(-10, 18), QPoint(60, 19)}},
        {"across_from_bottom_to_top", {QPoint(24, 50), QPoint(23, -20)}},
        {"in_and_out_at_corners", {QPoint(-30, -30), QPoint(70, 60), QPoint(-5, 40), QPoint(52, -3)}},
        {"wholly_outside", {QPoint(-30, -5), QPoint(-2, -40), QPoint(60, -8)}},
        {"far_away", {QPoint(-5000, 10), QPoint(5000, 20), QPoint(10, -3000), QPoint(12, 3000)}},
    };
    // Every octant from the middle, each back to where it began.
    QPolygon Star;
    for (const QPoint D : {QPoint(20, 3), QPoint(3, 16), QPoint(-3, 16), QPoint(-20, 3), QPoint(-20, -3),
                           QPoint(-3, -16), QPoint(3, -16), QPoint(20, -3)})
        Star << QPoint(24, 18) << QPoint(24, 18) + D;
    for (const QImage::Format F : Formats)
        for (const QRect* Clip : {static_cast<const QRect*>(nullptr), &ChartClip}) {
            for (const auto& C : Cases)
                EXPECT_TRUE(SameAsQt({C.Line}, F, Clip))
                    << C.Name << Describe(C.Line) << " clipped " << !!Clip;
            EXPECT_TRUE(SameAsQt({Star}, F, Clip)) << "octants" << Describe(Star);
            std::vector<QPolygon> All;
            for (const auto& C : Cases)
                All.push_back(C.Line);
            EXPECT_TRUE(SameAsQt(All, F, Clip)) << "all of them after each other";
        }
}

// Mostly short polylines that turn back, run straight, step by a pixel, repeat points, close, or
// leave the image; thousands of them with their own seeds.
QPolygon RandomPolyline(std::mt19937& R)
{
    const int N = 1 + int(R() % 12);
    const auto Coordinate = [&R](int Lo, int Hi) { return Lo + int(R() % unsigned(Hi - Lo + 1)); };
    QPolygon L;
    for (int i = 0; i < N; ++i) {
        QPoint P(Coordinate(-12, W + 12), Coordinate(-12, H + 12));
        const QPoint Prev = L.isEmpty() ? P : L.back();
        switch (R() % 9) {
        case 0:
            P = Prev; // repeated
            break;
        case 1:
            P.setX(Prev.x()); // vertical
            break;
        case 2:
            P.setY(Prev.y()); // horizontal
            break;
        case 3:
            P = Prev + QPoint(Coordinate(-1, 1), Coordinate(-1, 1)); // a pixel's step
            break;
        case 4:
            P = Prev + QPoint(1, Coordinate(-30, 30)); // on to the next column
            break;
        case 5:
            if (R() % 4 == 0)
                P = QPoint(Coordinate(-3000, 3000), Coordinate(-3000, 3000)); // far off
            break;
        default:
            break;
        }
        if (i == N - 1 && N > 2 && R() % 6 == 0)
            P = L.front(); // closed
        L << P;
    }
    return L;
}

TEST(ThinLinePainter, RandomPolylinesDrawTheSamePixelsAsQt)
{
    int Differ = 0;
    for (unsigned Seed = 1; Seed <= 6000; ++Seed) {
        std::mt19937 R(Seed);
        const QPolygon L = RandomPolyline(R);
        const QRect Clip(int(R() % 12), int(R() % 12), 8 + int(R() % 40), 6 + int(R() % 30));
        const bool Clipped = R() % 2;
        if (!SameAsQt({L}, Formats[Seed % 2], Clipped ? &Clip : nullptr) && ++Differ <= 5)
            ADD_FAILURE() << "seed " << Seed << Describe(L) << (Clipped ? " clipped" : "");
    }
    EXPECT_EQ(Differ, 0);
}

// Every polyline of three points on a grid reaching two pixels beyond a small image.
TEST(ThinLinePainter, EverySmallThreePointPolylineDrawsTheSamePixelsAsQt)
{
    constexpr int Lo = -2, Hi = 5, Side = Hi - Lo + 1, Size = 4;
    QImage Qt(Size, Size, QImage::Format_RGB32), Ours(Size, Size, QImage::Format_RGB32);
    QPainter ByQt(&Qt), ByUs(&Ours);
    QPen Pen(Ink, 1);
    Pen.setCosmetic(true);
    ByQt.setPen(Pen);
    const auto At = [](int I) { return QPoint(Lo + I % Side, Lo + I / Side); };
    std::vector<QPolygon> Lines(1);
    int Differ = 0;
    for (int A = 0; A < Side * Side; ++A)
        for (int B = 0; B < Side * Side; ++B)
            for (int C = 0; C < Side * Side; ++C) {
                Lines[0] = QPolygon{At(A), At(B), At(C)};
                Qt.fill(Paper);
                Ours.fill(Paper);
                ByQt.drawPolyline(Lines[0]);
                ASSERT_TRUE(TQKThinLinePainter::Paint(ByUs, Lines, Ink));
                if (Qt != Ours && ++Differ <= 5)
                    ADD_FAILURE() << Describe(Lines[0]);
            }
    EXPECT_EQ(Differ, 0);
}

// Painters and colours it does not cover are refused untouched, for Qt to draw.
TEST(ThinLinePainter, RefusesWhatItDoesNotCoverAndDrawsNothing)
{
    const std::vector<QPolygon> Lines{{QPoint(2, 2), QPoint(40, 30), QPoint(10, 30)}};
    const struct
    {
        const char* Name;
        QImage::Format Format;
        QColor Colour;
        std::function<void(QPainter&)> Set;
    } Cases[] = {
        {"antialiased", QImage::Format_RGB32, Ink,
         [](QPainter& P) { P.setRenderHint(QPainter::Antialiasing); }},
        {"translated", QImage::Format_RGB32, Ink, [](QPainter& P) { P.translate(3, 1); }},
        {"scaled", QImage::Format_RGB32, Ink, [](QPainter& P) { P.scale(2, 2); }},
        {"translucent_painter", QImage::Format_RGB32, Ink, [](QPainter& P) { P.setOpacity(0.5); }},
        {"other_composition", QImage::Format_RGB32, Ink,
         [](QPainter& P) { P.setCompositionMode(QPainter::CompositionMode_Xor); }},
        {"clip_of_two_rectangles", QImage::Format_RGB32, Ink,
         [](QPainter& P) { P.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10)); }},
        {"translucent_colour", QImage::Format_RGB32, QColor(200, 30, 90, 128), [](QPainter&) {}},
        {"invalid_colour", QImage::Format_RGB32, QColor(), [](QPainter&) {}},
        {"unpremultiplied_image", QImage::Format_ARGB32, Ink, [](QPainter&) {}},
        {"16_bit_image", QImage::Format_RGB16, Ink, [](QPainter&) {}},
    };
    for (const auto& C : Cases) {
        QImage Img(W, H, C.Format);
        Img.fill(Paper);
        const QImage Before = Img.copy();
        QPainter P(&Img);
        C.Set(P);
        EXPECT_FALSE(TQKThinLinePainter::Paint(P, Lines, C.Colour)) << C.Name;
        P.end();
        EXPECT_EQ(Img, Before) << C.Name;
    }
    // Devices other than an image.
    QPixmap Pixmap(W, H);
    QPainter OnPixmap(&Pixmap);
    EXPECT_FALSE(TQKThinLinePainter::Paint(OnPixmap, Lines, Ink)) << "pixmap";
    QPicture Picture;
    QPainter OnPicture(&Picture);
    EXPECT_FALSE(TQKThinLinePainter::Paint(OnPicture, Lines, Ink)) << "picture";
    QPainter Ended;
    EXPECT_FALSE(TQKThinLinePainter::Paint(Ended, Lines, Ink)) << "inactive painter";
}
} // namespace
