#pragma once
// A band-report template as read from its XML file: one page format and the
// bands printed on it. Data bands range over a user data set named in the
// template and may hold a header, a footer and nested data bands. Text
// objects mix literal text with [DataSet."Field"] and [Page#] expressions; a
// text object with a cross data set repeats to the right once per record of
// that set. Sizes are millimetres.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <vector>

enum class TQKBandKind { ReportTitle, PageHeader, PageFooter, Summary, Data, Header, Footer };

// A piece of a text object: literal text, a data-set field or the page number.
struct TQKTextSegment
{
    enum TKind { Literal, Field, PageNumber } Kind = Literal;
    QString Text;    // the literal, or the field name
    QString DataSet; // of a field
};

struct TQKReportObject
{
    enum TKind { Text, Line } Kind = Text;
    QRectF Rect; // text: its box; line: from the top left to the bottom right corner
    std::vector<TQKTextSegment> Segments;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10; // points
    bool Bold = false;
    int Align = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignVCenter
    bool Frame = false;
    double LineWidth = 0.2;
    QString CrossDataSet; // repeated per record of this set, Rect.width() apart
    // A cross text: its columns narrow down to this width (mm) so that all of
    // them fit across the page; 0 keeps the width.
    double MinWidth = 0;
    bool Wrap = false; // a text longer than its box breaks into lines
};

struct TQKBand
{
    TQKBandKind Kind = TQKBandKind::Data;
    QString DataSet; // data bands
    double Height = 0;
    std::vector<TQKReportObject> Objects;
    std::vector<TQKBand> Headers;  // at most one: printed before the first record
    std::vector<TQKBand> Footers;  // at most one: printed after the last record
    std::vector<TQKBand> Children; // nested data bands, printed after each record
};

struct TQKReportTemplate
{
    // Data bands nest at most this deep; deeper ones are left out.
    static constexpr int MaxDataDepth = 6;
    QString Name;
    double PageWidth = 210, PageHeight = 297;
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
    std::vector<TQKBand> Bands; // top level, in template order

    const TQKBand* FindBand(TQKBandKind Kind) const;
    // False with Error set when the text is no template.
    static bool Parse(const QByteArray& Xml, TQKReportTemplate& Result, QString& Error);
    static bool Load(const QString& FileName, TQKReportTemplate& Result, QString& Error);
    // "[ds."Field"]" and "[Page#]" taken apart; any other text stays literal.
    static std::vector<TQKTextSegment> ParseExpression(const QString& Text);
};
