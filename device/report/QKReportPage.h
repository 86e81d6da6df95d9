#pragma once
// One laid-out page: what is printed where, in millimetres from the page's
// top left corner. The preview, the printer and the PDF writer paint it.

#include <QRectF>

class QPainter;
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TQKPageItem
{
    enum TKind { piText, piLine, piPicture } Kind = piText;
    QRectF Rect; // a line runs from the top left to the bottom right corner
    QString Text;
    QString FontName;
    double FontSize = 10;
    bool Bold = false;
    int Align = 0;
    bool Wrap = false;
    bool Frame = false;
    double LineWidth = 0.2;
    // A picture: paints itself into the rectangle given in device pixels.
    std::function<void(QPainter& P, const QRectF& Target)> Paint;
};

struct TQKReportPage
{
    double Width = 210, Height = 297;
    std::vector<TQKPageItem> Items;

    // Every text of the page, in the order laid out.
    QStringList Texts() const;
};
