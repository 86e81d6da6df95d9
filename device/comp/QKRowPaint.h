#pragma once
// Colours, fonts and edges the component rows are drawn with.

#include "core/QKColor.h"

#include <QFont>
#include <QImage>
#include <QRect>

class QPainter;

// Edge kinds and flags of a pushed or raised face.
constexpr int BDR_RAISEDOUTER = 0x1;
constexpr int BDR_SUNKENOUTER = 0x2;
constexpr int BDR_RAISEDINNER = 0x4;
constexpr int BDR_SUNKENINNER = 0x8;
constexpr int BF_RECT = 0xF;
constexpr int BF_MIDDLE = 0x800;

// Edge drawn around a name button: index 0 hovered, 1 pressed.
constexpr int SelectionEdges[2] = {BDR_RAISEDINNER, BDR_SUNKENOUTER};

// Draws a one-pixel 3-D edge around R; with BF_MIDDLE the inside is filled
// with the painter's current brush.
void DrawEdge(QPainter& P, const QRect& R, int Edge, int Flags);
// Fills R (right and bottom exclusive, as row rectangles are given).
void FillRectColor(QPainter& P, const QRect& R, TColor Color);

// Row rectangles are (left, top, right, bottom) with right and bottom
// exclusive; QRect's right() is inclusive, so they are built here.
QRect RowRect(int Left, int Top, int Right, int Bottom);
QRect ShrinkRect(const QRect& R, int By);
// The point lies inside R or on any of its edges, the exclusive right and
// bottom ones included.
bool PointOnRect(const QRect& R, const QPoint& P);

// "Small Fonts" height -9 and "Arial" height -19: negative heights are pixel sizes.
QFont SmallRowFont();
QFont ValueRowFont();
// Writes Text with its top-left corner at (X, Y), clipped to Clip when given.
void TextOutAt(QPainter& P, int X, int Y, const QString& Text, const QRect& Clip = QRect());

// The "CHECK" mark of a checked group member: a 14 x 14 tick on a
// transparent ground.
QImage CheckMarkImage();
