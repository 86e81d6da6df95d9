/*
 * Reads a report template from XML into a tree of bands and objects, going through the text once.
 * Parse lets TReader descend from the report element to its page, the bands and their objects;
 * text contents pass through ParseExpression, which cuts them into segments. Each Read method for
 * an element starts on its start tag and must leave the reader at its end tag, or the caller's
 * loop loses its place. Unknown elements are skipped with all they contain and bad numbers fall
 * back to defaults, so only broken XML, a wrong root or a missing page makes Parse fail.
 */
#include "report/QKReportTemplate.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

constexpr double MaxPageSize = 2000; // mm; anything larger is a broken template

struct TBandName
{
    const char* Element;
    TQKBandKind Kind;
};

// The three master and detail names all become Data, as the depth of a band comes from its nesting
// and not from its name.
const TBandName BandNames[] = {
    {"reporttitle", TQKBandKind::ReportTitle}, {"pageheader", TQKBandKind::PageHeader},
    {"pagefooter", TQKBandKind::PageFooter},   {"summary", TQKBandKind::Summary},
    {"masterdata", TQKBandKind::Data},         {"detaildata", TQKBandKind::Data},
    {"subdetaildata", TQKBandKind::Data},      {"data", TQKBandKind::Data},
    {"header", TQKBandKind::Header},           {"footer", TQKBandKind::Footer},
};

// Kind is written only on a match, so callers must test the result before they read it.
bool BandKindOf(QStringView Element, TQKBandKind& Kind)
{
    for (const TBandName& B : BandNames)
        if (Element == QLatin1String(B.Element)) {
            Kind = B.Kind;
            return true;
        }
    return false;
}

// Default also replaces text that is no number and values outside -2000 to 2000; NaN fails the
// comparison and ends there too. A page width of 2500 thus gives 210.
double Number(const QXmlStreamAttributes& A, const char* Name, double Default)
{
    const QStringView V = A.value(QLatin1String(Name));
    if (V.isEmpty())
        return Default;
    bool Ok = false;
    const double D = V.toDouble(&Ok);
    return Ok && D >= -MaxPageSize && D <= MaxPageSize ? D : Default;
}

int AlignOf(QStringView H, QStringView V)
{
    // The numbers are Qt's alignment flags: right and top give 0x0022. Unknown or missing words
    // give left and vertically centred, 0x0081.
    int A = H == u"right" ? 0x0002 : H == u"center" ? 0x0004 : 0x0001;
    A |= V == u"top" ? 0x0020 : V == u"bottom" ? 0x0040 : 0x0080;
    return A;
}

class TReader
{
  public:
    explicit TReader(const QByteArray& Xml) : X(Xml) {}

    bool Read(TQKReportTemplate& T, QString& Error)
    {
        if (!X.readNextStartElement() || X.name() != u"report") {
            Error = QStringLiteral("not a report template");
            return false;
        }
        T.Name = X.attributes().value(QLatin1String("name")).toString();
        bool HavePage = false;
        while (X.readNextStartElement()) {
            if (X.name() == u"page" && !HavePage) {
                HavePage = true;
                ReadPage(T);
            } else {
                X.skipCurrentElement();
            }
        }
        // Malformed XML ends the loops just as an end tag does, so the error has to be asked for
        // here, before the page check.
        if (X.hasError()) {
            Error = QStringLiteral("line %1: %2").arg(X.lineNumber()).arg(X.errorString());
            return false;
        }
        if (!HavePage) {
            Error = QStringLiteral("the template has no page");
            return false;
        }
        return true;
    }

  private:
    void ReadPage(TQKReportTemplate& T)
    {
        const QXmlStreamAttributes A = X.attributes();
        // Number lets negative values through, so each size gets its own lower limit: a width of 5
        // becomes 10, a margin of -3 becomes 0.
        T.PageWidth = std::max(10.0, Number(A, "width", 210));
        T.PageHeight = std::max(10.0, Number(A, "height", 297));
        T.MarginLeft = std::max(0.0, Number(A, "left", 10));
        T.MarginTop = std::max(0.0, Number(A, "top", 10));
        T.MarginRight = std::max(0.0, Number(A, "right", 10));
        T.MarginBottom = std::max(0.0, Number(A, "bottom", 10));
        while (X.readNextStartElement()) {
            TQKBandKind Kind;
            // Headers and footers count only inside a data band; directly on the page they are
            // skipped.
            if (BandKindOf(X.name(), Kind) && Kind != TQKBandKind::Header && Kind != TQKBandKind::Footer)
                T.Bands.push_back(ReadBand(Kind));
            else
                X.skipCurrentElement();
        }
    }

    // Depth is 1 for a band of the page and grows by one per nested data band; a band at
    // MaxDataDepth reads no more children, which also bounds the recursion. Headers and footers
    // are not Data, so they take in no inner bands.
    TQKBand ReadBand(TQKBandKind Kind, int Depth = 1)
    {
        TQKBand B;
        B.Kind = Kind;
        const QXmlStreamAttributes A = X.attributes();
        B.DataSet = A.value(QLatin1String("dataset")).toString();
        B.Height = std::max(0.0, Number(A, "height", 5));
        while (X.readNextStartElement()) {
            TQKBandKind Inner;
            if (X.name() == u"text") {
                B.Objects.push_back(ReadText());
            } else if (X.name() == u"line") {
                B.Objects.push_back(ReadLine());
            } else if (Kind == TQKBandKind::Data && BandKindOf(X.name(), Inner)) {
                // A second header or footer, or a kind such as pagefooter, falls through to the
                // skip.
                if (Inner == TQKBandKind::Header && B.Headers.empty())
                    B.Headers.push_back(ReadBand(Inner));
                else if (Inner == TQKBandKind::Footer && B.Footers.empty())
                    B.Footers.push_back(ReadBand(Inner));
                else if (Inner == TQKBandKind::Data && Depth < TQKReportTemplate::MaxDataDepth)
                    B.Children.push_back(ReadBand(Inner, Depth + 1));
                else
                    X.skipCurrentElement();
            } else {
                X.skipCurrentElement();
            }
        }
        return B;
    }

    TQKReportObject ReadText()
    {
        TQKReportObject O;
        const QXmlStreamAttributes A = X.attributes();
        // Width must not be negative here, because the clamp of MinWidth below uses it as the
        // upper bound above 0.
        O.Rect = QRectF(Number(A, "left", 0), Number(A, "top", 0), std::max(0.0, Number(A, "width", 20)),
                        std::max(0.0, Number(A, "height", 5)));
        if (A.hasAttribute(QLatin1String("font")))
            O.FontName = A.value(QLatin1String("font")).toString();
        O.FontSize = std::clamp(Number(A, "size", 10), 1.0, 200.0);
        O.Bold = A.value(QLatin1String("bold")) == u"true";
        O.Frame = A.value(QLatin1String("frame")) == u"true";
        O.Align = AlignOf(A.value(QLatin1String("align")), A.value(QLatin1String("valign")));
        O.CrossDataSet = A.value(QLatin1String("cross")).toString();
        O.MinWidth = std::clamp(Number(A, "minwidth", 0), 0.0, O.Rect.width());
        O.Wrap = A.value(QLatin1String("wrap")) == u"true";
        // Reading the text moves on to the end tag, so it comes after the attributes; text inside
        // child elements is dropped.
        O.Segments =
            TQKReportTemplate::ParseExpression(X.readElementText(QXmlStreamReader::SkipChildElements));
        return O;
    }

    TQKReportObject ReadLine()
    {
        TQKReportObject O;
        O.Kind = TQKReportObject::Line;
        const QXmlStreamAttributes A = X.attributes();
        const double X1 = Number(A, "x1", 0), Y1 = Number(A, "y1", 0);
        // A missing end coordinate falls back to the one of the start point.
        O.Rect = QRectF(QPointF(X1, Y1), QPointF(Number(A, "x2", X1), Number(A, "y2", Y1)));
        O.LineWidth = std::clamp(Number(A, "width", 0.2), 0.05, 5.0);
        O.CrossDataSet = A.value(QLatin1String("cross")).toString();
        // The width now is the distance between copies and no longer the line's extent: x1 30 with
        // step 15 gives a rectangle from 30 to 45.
        if (!O.CrossDataSet.isEmpty()) // the step to the next column
            O.Rect.setWidth(std::max(0.0, Number(A, "step", 20)));
        X.skipCurrentElement();
        return O;
    }

    QXmlStreamReader X;
};

} // namespace

// Looks at the top level only and returns the first match, or null. The pointer holds as long as
// Bands is not changed.
const TQKBand* TQKReportTemplate::FindBand(TQKBandKind Kind) const
{
    for (const TQKBand& B : Bands)
        if (B.Kind == Kind)
            return &B;
    return nullptr;
}

// The text Date [dsMain."PrintDate"], [Page#] gives the literal "Date ", the field PrintDate of
// dsMain, the literal ", " and the page number. An empty text gives no segments.
std::vector<TQKTextSegment> TQKReportTemplate::ParseExpression(const QString& Text)
{
    // Group 1 is the data set, group 2 the field and group 3 the page number; a field name cannot
    // hold a quote or a closing bracket.
    static const QRegularExpression Expr(QString::fromLatin1("\\[(?:(\\w+)\\.\"([^\"\\]]*)\"|(Page#))\\]"));
    std::vector<TQKTextSegment> Out;
    qsizetype Pos = 0;
    auto Literal = [&Out](const QString& S) {
        if (!S.isEmpty())
            Out.push_back({TQKTextSegment::Literal, S, QString()});
    };
    for (auto It = Expr.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        Literal(Text.mid(Pos, M.capturedStart() - Pos));
        if (M.capturedLength(3) > 0)
            Out.push_back({TQKTextSegment::PageNumber, QString(), QString()});
        else
            Out.push_back({TQKTextSegment::Field, M.captured(2), M.captured(1)});
        Pos = M.capturedEnd();
    }
    Literal(Text.mid(Pos));
    return Out;
}

bool TQKReportTemplate::Parse(const QByteArray& Xml, TQKReportTemplate& Result, QString& Error)
{
    // Filled as a local first, so Result keeps its old content when reading fails.
    TQKReportTemplate T;
    if (!TReader(Xml).Read(T, Error))
        return false;
    Result = std::move(T);
    return true;
}

bool TQKReportTemplate::Load(const QString& FileName, TQKReportTemplate& Result, QString& Error)
{
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("cannot read %1").arg(FileName);
        return false;
    }
    if (!Parse(F.readAll(), Result, Error)) {
        Error = FileName + ": " + Error;
        return false;
    }
    return true;
}
