#pragma once
// The report: a template bound to user data sets by name, prepared into
// pages. Preparing only finds where each page starts (the band walk with its
// data-set records); a page's texts are laid out when the page is asked for,
// so a report of hundreds of thousands of records shows its first page at
// once and keeps little per page. Preparation runs in steps and can be
// stopped between them.

#include "report/QKReportPage.h"
#include "report/QKReportTemplate.h"

#include <QHash>
#include <QSizeF>
#include <array>
#include <functional>

class TQKUserDataSet;

class TQKReport
{
  public:
    TQKReport() = default;
    TQKReport(const TQKReport&) = delete;
    TQKReport& operator=(const TQKReport&) = delete;

    // False (the template left empty) when the file is missing or no template.
    bool LoadFromFile(const QString& FileName);
    void SetTemplate(TQKReportTemplate Template);
    // A report of ready pages (the graph), without template or data sets.
    void SetPages(std::vector<TQKReportPage> Pages);
    const TQKReportTemplate& Template() const { return FTemplate; }
    bool HasTemplate() const { return FHasTemplate; }
    QString LastError() const { return FLastError; }

    // The data sets the template names (not owned).
    void AddDataSet(TQKUserDataSet* DataSet);
    TQKUserDataSet* FindDataSet(const QString& Name) const;

    // Starts a new preparation (clearing the previous one).
    void StartPreparation();
    // Finds up to MaxPages more page starts; true once the report is complete
    // (or was stopped).
    bool PrepareStep(int MaxPages);
    // Prepares the whole report; false when it was stopped.
    bool PrepareReport();
    // Stops a running preparation; the pages found so far stay.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool Prepared() const { return FDone; }

    // Pages found so far (all of them once Prepared).
    int PageCount() const
    {
        return FFixed ? int(FFixedPages.size()) : int(FPageStarts.size()) * FColumnPages;
    }
    // The size of the pages in mm.
    QSizeF PageSize() const;
    // Lays out page Index (from 0); an empty page outside the range.
    TQKReportPage Page(int Index);

  private:
    static constexpr int MaxDepth = TQKReportTemplate::MaxDataDepth;
    enum TFrameState : quint8 { fsHeader, fsBody, fsChildren, fsFooter };
    struct TFrame
    {
        const TQKBand* Band = nullptr;
        TQKUserDataSet* DataSet = nullptr;
        int Rec = 0;
        int Child = 0;
        TFrameState State = fsHeader;
    };
    // Where the band walk stands: trivially copied at every band.
    struct TCursor
    {
        std::array<TFrame, MaxDepth> Stack{};
        int Depth = 0;
        int TopIndex = 0;
    };

    bool NextBand(TCursor& C, const TQKBand*& Out);
    bool Enter(TCursor& C, const TQKBand* Band);
    // Puts the data sets on the records of C's frames, outermost first.
    void Restore(const TCursor& C);
    // Lays out one page from C (left after its last band); false when the walk ended on it.
    bool LayOutPage(TCursor& C, TQKReportPage* Page, int PageNo, int ColumnPage);
    void PlaceBand(const TQKBand& B, double Top, TQKReportPage& Page, int PageNo, int ColumnPage);
    QString Evaluate(const TQKReportObject& O, int PageNo) const;
    void FindCrossColumns();

    TQKReportTemplate FTemplate;
    bool FHasTemplate = false;
    QString FLastError;
    QHash<QString, TQKUserDataSet*> FDataSets;
    std::vector<const TQKBand*> FFlow; // the top-level bands walked, without page header and footer

    std::vector<TCursor> FPageStarts;
    TCursor FPrepCursor;
    bool FDone = true;
    bool FTerminated = false;

    // Cross columns: the set, the columns one page holds and the pages across.
    TQKUserDataSet* FCross = nullptr;
    int FColumnsPerPage = 1;
    // The width of FCross's columns against the template's (narrowed to fit).
    double FCrossScale = 1;
    int FColumnPages = 1;

    bool FFixed = false;
    std::vector<TQKReportPage> FFixedPages;
};
