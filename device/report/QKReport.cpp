/*
 * Walks the band tree of a template along with its data sets and cuts the bands into pages.
 * Preparation runs the layout without a target page and keeps a cursor for each page start; Page
 * restores such a cursor and runs the same layout again with a target, so both passes must break
 * alike. The data sets are shared state: their current record has to match the cursor before a
 * walk goes on. Template and data sets must be in place before StartPreparation, which PrepareStep
 * relies on.
 */
#include "report/QKReport.h"

#include "report/QKUserDataSet.h"

#include <QCoreApplication>
#include <cmath>

QStringList TQKReportPage::Texts() const
{
    QStringList L;
    for (const TQKPageItem& I : Items)
        if (I.Kind == TQKPageItem::piText)
            L << I.Text;
    return L;
}

bool TQKReport::LoadFromFile(const QString& FileName)
{
    // Loads into a local template, so a failed load cannot leave a half-filled one in the report.
    TQKReportTemplate T;
    if (!TQKReportTemplate::Load(FileName, T, FLastError)) {
        FTemplate = TQKReportTemplate();
        FHasTemplate = false;
        return false;
    }
    SetTemplate(std::move(T));
    return true;
}

void TQKReport::SetTemplate(TQKReportTemplate Template)
{
    FTemplate = std::move(Template);
    FHasTemplate = true;
    FFixed = false;
    FFixedPages.clear();
    FLastError.clear();
    // The cursors point at bands of the old template and must not outlive it. FFlow does too and
    // is rebuilt only in StartPreparation, which therefore has to run before PrepareStep.
    FPageStarts.clear();
    FDone = false;
}

void TQKReport::SetPages(std::vector<TQKReportPage> Pages)
{
    FFixed = true;
    FFixedPages = std::move(Pages);
    FHasTemplate = false;
    FDone = true;
    if (!FFixedPages.empty()) {
        FTemplate.PageWidth = FFixedPages.front().Width;
        FTemplate.PageHeight = FFixedPages.front().Height;
    }
}

QSizeF TQKReport::PageSize() const
{
    return QSizeF(FTemplate.PageWidth, FTemplate.PageHeight);
}

void TQKReport::AddDataSet(TQKUserDataSet* DataSet)
{
    // The name is read once, as the key; a second set of the same name replaces the first.
    if (DataSet)
        FDataSets.insert(DataSet->Name, DataSet);
}

TQKUserDataSet* TQKReport::FindDataSet(const QString& Name) const
{
    return FDataSets.value(Name, nullptr);
}

// ---------------- the band walk ----------------

bool TQKReport::Enter(TCursor& C, const TQKBand* Band)
{
    // A band whose set is unknown or empty, or that is nested too deeply, is skipped whole, with
    // its header, footer and children.
    TQKUserDataSet* D = FindDataSet(Band->DataSet);
    if (!D || D->RangeEndCount <= 0 || C.Depth >= MaxDepth)
        return false;
    D->First();
    C.Stack[C.Depth++] = TFrame{Band, D, 0, 0, fsHeader};
    return true;
}

bool TQKReport::NextBand(TCursor& C, const TQKBand*& Out)
{
    // Each pass advances one state until a band is due. Two records with one plain child set give:
    // header, body, child's bands, body, child's bands, footer.
    for (;;) {
        if (C.Depth == 0) {
            if (C.TopIndex >= int(FFlow.size()))
                return false;
            const TQKBand* B = FFlow[C.TopIndex++];
            if (B->Kind != TQKBandKind::Data) {
                Out = B;
                return true;
            }
            Enter(C, B);
            continue;
        }
        TFrame& F = C.Stack[C.Depth - 1];
        switch (F.State) {
        case fsHeader:
            F.State = fsBody;
            if (!F.Band->Headers.empty()) {
                Out = &F.Band->Headers.front();
                return true;
            }
            break;
        case fsBody:
            F.State = fsChildren;
            F.Child = 0;
            Out = F.Band;
            return true;
        case fsChildren:
            if (F.Child < int(F.Band->Children.size())) {
                // Child is advanced before Enter, so the parent goes on with the next child once
                // the new frame is popped, or at once if Enter refused it.
                const TQKBand* Child = &F.Band->Children[F.Child++];
                Enter(C, Child);
            } else if (F.Rec + 1 < F.DataSet->RangeEndCount) {
                F.DataSet->MoveTo(++F.Rec);
                F.State = fsBody;
            } else {
                F.State = fsFooter;
            }
            break;
        case fsFooter: {
            const TQKBand* Footer = F.Band->Footers.empty() ? nullptr : &F.Band->Footers.front();
            // Popped before the footer is handed out, so the next call goes on in the parent.
            --C.Depth;
            if (Footer) {
                Out = Footer;
                return true;
            }
            break;
        }
        }
    }
}

void TQKReport::Restore(const TCursor& C)
{
    for (int I = 0; I < C.Depth; ++I)
        C.Stack[I].DataSet->MoveTo(C.Stack[I].Rec);
}

// ---------------- pages ----------------

bool TQKReport::LayOutPage(TCursor& C, TQKReportPage* Page, int PageNo, int ColumnPage)
{
    const TQKBand* Header = FTemplate.FindBand(TQKBandKind::PageHeader);
    const TQKBand* Footer = FTemplate.FindBand(TQKBandKind::PageFooter);
    double Y = FTemplate.MarginTop;
    // The lowest edge for body bands, with the footer's room kept free: height 297, bottom margin
    // 10 and footer 8 give 279.
    const double Limit = FTemplate.PageHeight - FTemplate.MarginBottom - (Footer ? Footer->Height : 0);
    if (Header) {
        if (Page)
            PlaceBand(*Header, Y, *Page, PageNo, ColumnPage);
        Y += Header->Height;
    }
    bool Placed = false;
    bool More = true;
    for (;;) {
        // NextBand moves both the cursor and the data sets. If the band does not fit, both are put
        // back so that it opens the next page.
        const TCursor Before = C;
        const TQKBand* B = nullptr;
        if (!NextBand(C, B)) {
            More = false;
            break;
        }
        // A band taller than the page still goes on a page of its own.
        if (Placed && Y + B->Height > Limit) {
            C = Before;
            Restore(C);
            break;
        }
        if (Page)
            PlaceBand(*B, Y, *Page, PageNo, ColumnPage);
        Y += B->Height;
        Placed = true;
    }
    if (Footer && Page)
        PlaceBand(*Footer, Limit, *Page, PageNo, ColumnPage);
    return More;
}

QString TQKReport::Evaluate(const TQKReportObject& O, int PageNo) const
{
    QString S;
    for (const TQKTextSegment& G : O.Segments) {
        switch (G.Kind) {
        case TQKTextSegment::Literal:
            S += G.Text;
            break;
        case TQKTextSegment::PageNumber:
            S += QString::number(PageNo);
            break;
        case TQKTextSegment::Field:
            // Reads the set's current record; an unknown set adds no text.
            if (const TQKUserDataSet* D = FindDataSet(G.DataSet))
                S += D->Value(G.Text);
            break;
        }
    }
    return S;
}

void TQKReport::PlaceBand(const TQKBand& B, double Top, TQKReportPage& Page, int PageNo, int ColumnPage)
{
    const QPointF Origin(FTemplate.MarginLeft, Top);
    auto Add = [&](const TQKReportObject& O, double Shift, double Scale) {
        TQKPageItem I;
        I.Kind = O.Kind == TQKReportObject::Line ? TQKPageItem::piLine : TQKPageItem::piText;
        I.Rect = O.Rect.translated(Origin + QPointF(Shift, 0));
        I.Rect.setWidth(O.Rect.width() * Scale);
        if (I.Kind == TQKPageItem::piLine && !O.CrossDataSet.isEmpty())
            I.Rect.setWidth(0); // a cross line is vertical; its width is the step
        I.FontName = O.FontName;
        I.FontSize = O.FontSize;
        I.Bold = O.Bold;
        I.Align = O.Align;
        I.Wrap = O.Wrap;
        I.Frame = O.Frame;
        I.LineWidth = O.LineWidth;
        if (I.Kind == TQKPageItem::piText)
            I.Text = Evaluate(O, PageNo);
        Page.Items.push_back(std::move(I));
    };
    for (const TQKReportObject& O : B.Objects) {
        if (O.CrossDataSet.isEmpty()) {
            Add(O, 0, 1);
            continue;
        }
        TQKUserDataSet* D = FindDataSet(O.CrossDataSet);
        if (!D)
            continue;
        // Only FCross continues on further pages across. With 25 columns and 10 per page,
        // ColumnPage 2 prints columns 20 to 24.
        const int First = D == FCross ? ColumnPage * FColumnsPerPage : 0;
        const int Last = std::min(D->RangeEndCount, First + FColumnsPerPage);
        const double Scale = D == FCross ? FCrossScale : 1;
        for (int Col = First; Col < Last; ++Col) {
            D->MoveTo(Col);
            Add(O, (Col - First) * O.Rect.width() * Scale, Scale);
        }
    }
}

// The first text object with a known cross set, searched depth first, fixes the column layout for
// the whole report.
void TQKReport::FindCrossColumns()
{
    FCross = nullptr;
    FColumnsPerPage = 1;
    FColumnPages = 1;
    FCrossScale = 1;
    const double Content = FTemplate.PageWidth - FTemplate.MarginLeft - FTemplate.MarginRight;
    std::function<bool(const std::vector<TQKBand>&)> Scan = [&](const std::vector<TQKBand>& Bands) {
        for (const TQKBand& B : Bands) {
            for (const TQKReportObject& O : B.Objects) {
                if (O.Kind != TQKReportObject::Text || O.CrossDataSet.isEmpty())
                    continue;
                FCross = FindDataSet(O.CrossDataSet);
                if (!FCross)
                    continue;
                const double W = O.Rect.width();
                const double Room = Content - O.Rect.left();
                const int Count = std::max(1, FCross->RangeEndCount);
                // Narrower columns, down to the template's least width, keep a
                // row on one page, so that no value is printed apart from its row.
                double Step = W;
                // With width 20, room 170, least width 15 and 10 columns, Step is 17 and all fit.
                // With 12 columns it stops at 15, so 11 fit and a second page across is needed.
                if (O.MinWidth > 0 && Count * W > Room)
                    Step = std::max(O.MinWidth, Room / Count);
                FCrossScale = W > 0 ? Step / W : 1;
                // The small addend keeps a quotient that rounding left just below a whole number
                // from losing a column.
                FColumnsPerPage = Step > 0 ? std::max(1, int(std::floor(Room / Step + 1e-9))) : 1;
                return true;
            }
            if (Scan(B.Headers) || Scan(B.Footers) || Scan(B.Children))
                return true;
        }
        return false;
    };
    Scan(FTemplate.Bands);
    if (FCross)
        FColumnPages = std::max(1, (FCross->RangeEndCount + FColumnsPerPage - 1) / FColumnsPerPage);
}

void TQKReport::StartPreparation()
{
    if (FFixed)
        return;
    FPageStarts.clear();
    FTerminated = false;
    FPrepCursor = TCursor();
    FFlow.clear();
    FDone = !FHasTemplate;
    if (FDone)
        return;
    for (const TQKBand& B : FTemplate.Bands)
        if (B.Kind != TQKBandKind::PageHeader && B.Kind != TQKBandKind::PageFooter)
            FFlow.push_back(&B);
    FindCrossColumns();
}

bool TQKReport::PrepareStep(int MaxPages)
{
    if (FDone || FTerminated)
        return true;
    // Page may have moved the data sets since the last step.
    Restore(FPrepCursor);
    for (int N = 0; N < MaxPages; ++N) {
        // Stored before the layout, so a template without any body bands still gets one page.
        FPageStarts.push_back(FPrepCursor);
        if (!LayOutPage(FPrepCursor, nullptr, 0, 0)) {
            FDone = true;
            break;
        }
    }
    return FDone;
}

bool TQKReport::PrepareReport()
{
    constexpr int PagesPerStep = 50;
    StartPreparation();
    // Between steps the events are handled, so that a re-connection can stop it.
    while (!PrepareStep(PagesPerStep))
        QCoreApplication::processEvents();
    return !FTerminated;
}

TQKReportPage TQKReport::Page(int Index)
{
    TQKReportPage P;
    P.Width = FTemplate.PageWidth;
    P.Height = FTemplate.PageHeight;
    if (Index < 0 || Index >= PageCount())
        return P;
    if (FFixed)
        return FFixedPages[size_t(Index)];
    // Pages across come first: with two of them, Index 5 is the third page start, second part. The
    // cursor is a copy, so the stored start stays reusable.
    TCursor C = FPageStarts[size_t(Index / FColumnPages)];
    Restore(C);
    LayOutPage(C, &P, Index + 1, Index % FColumnPages);
    return P;
}
