/*
 * Creates the diagram window's graph, table and LEDs on request and puts graph and table in place.
 * Both go through Place, either to the OnSetView callback or into the host's own layout. The
 * factory owns the graph outright, whereas the table is also a child of the host and is therefore
 * tracked by a QPointer that clears itself if the host deletes it first.
 */
#include "views/QKViewFactory.h"

#include "chart/QKChartAdapter.h"
#include "controls/QKLEDWidget.h"
#include "views/QKSampleTable.h"

#include <QVBoxLayout>

TQKViewFactory::TQKViewFactory(TQKDevice& Device, QWidget* Host) : FDevice(Device), FHost(Host) {}

TQKViewFactory::~TQKViewFactory()
{
    // The graph goes while the strip states and callbacks, which it can reach through
    // OnLeftColorStrip, still exist.
    FGraph.reset();
    delete FTable.data();
}

void TQKViewFactory::Place(QWidget* View)
{
    if (OnSetView) {
        OnSetView(View);
        return;
    }
    if (!FHost || !View)
        return;
    if (!FHost->layout()) {
        auto* L = new QVBoxLayout(FHost);
        L->setContentsMargins(0, 0, 0, 0);
    }
    FHost->layout()->addWidget(View);
}

TQKViewChart* TQKViewFactory::CreateGraph(int Mode, TQKMessDataList* List)
{
    // One view at a time: a graph left over is replaced.
    FGraph.reset();
    FGraph = std::make_unique<TQKChartAdapter>(FDevice, FHost, TChartMode(Mode), List);
    FGraph->OnLeftColorStrip = [this](TColor Color) { SetColorStrip(csLeft, true, Color); };
    Place(FGraph->Panel());
    return FGraph.get();
}

TQKViewChart* TQKViewFactory::CreateTimeGraph(TQKMessDataList* TimeStamps)
{
    return CreateGraph(cmTime, TimeStamps);
}

TQKViewChart* TQKViewFactory::CreatePressureGraph(TQKMessDataList* Pressures)
{
    return CreateGraph(cmPressure, Pressures);
}

// A chart that is not the current graph is ignored, so freeing one already replaced does no harm
// to its successor. The window is told to show nothing before the panel goes.
void TQKViewFactory::FreeChart(TQKViewChart* Chart)
{
    if (!FGraph || FGraph.get() != Chart)
        return;
    if (OnSetView)
        OnSetView(nullptr);
    FGraph.reset();
}

TQKViewTable* TQKViewFactory::CreateTable(const TQKTableCells& Cells)
{
    delete FTable.data();
    FTable = new TQKSampleTable(Cells, FHost);
    Place(FTable);
    FTable->show();
    FTable->setFocus();
    return FTable;
}

void TQKViewFactory::FreeTable(TQKViewTable* Table)
{
    // Compares the TQKViewTable base, whose address can differ from that of the widget.
    if (!FTable || static_cast<TQKViewTable*>(FTable.data()) != Table)
        return;
    if (OnSetView)
        OnSetView(nullptr);
    delete FTable.data();
}

void TQKViewFactory::SetColorStrip(TQKColorStrip Strip, bool Visible, TColor Color)
{
    if (Strip < FStrips.size())
        FStrips[Strip] = {Visible, Color};
    if (OnColorStrip)
        OnColorStrip(Strip, Visible, Color);
}

void TQKViewFactory::TakeFormPlace(TQKForm* Form)
{
    if (OnTakeFormPlace)
        OnTakeFormPlace(Form);
}

QSize TQKViewFactory::LEDPanelSize() const
{
    return LEDPanel ? LEDPanel->size() : QSize();
}

// Gives null when there is no LED panel, which callers must allow for. The panel is the new
// widget's parent and so deletes it.
TQKLedIndicator* TQKViewFactory::CreateLED(const TQKLEDSpec& Spec)
{
    if (!LEDPanel)
        return nullptr;
    auto* W = new TQKLEDWidget(LEDPanel);
    W->LED().OnColor = Spec.OnColor;
    W->LED().OffColor = Spec.OffColor;
    W->move(Spec.Left, Spec.Top);
    W->show();
    return W;
}
