#include "windows/QKfoComponents.h"

#include "comp/QKDevComp.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKRowPaint.h"
#include "controls/QKTextLabel.h"
#include "core/QKFunctions.h"
#include "windows/QKRowPanel.h"
#include "windows/QKWindowPlace.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("TQKfoComponents");

QFont PixelFont(const QString& Family, int Pixels, bool Bold)
{
    QFont F(Family);
    F.setPixelSize(Pixels);
    F.setBold(Bold);
    return F;
}

QLabel* CaptionLabel(const QString& Text, QWidget* Parent)
{
    auto* L = new QLabel(Text, Parent);
    L->setFont(PixelFont(QStringLiteral("Small Fonts"), 9, false));
    L->setContextMenuPolicy(Qt::CustomContextMenu);
    return L;
}

// The row width at which a channel's value box holds the widest value of its
// format and measuring range; 0 for rows without a value.
int ReadableRowWidth(const TQKDevComp& Row)
{
    const auto* C = dynamic_cast<const TQKDevCompMonitoring*>(&Row);
    if (!C || C->ValueRect.isEmpty())
        return 0;
    constexpr int Edges = 2, ColorStrip = 8, TextGaps = 2 + 2;
    const QFontMetrics M(ValueRowFont());
    const int Text = std::max(M.horizontalAdvance(FormatFloatDot(C->FormatStr, C->DefaultYMax)),
                              M.horizontalAdvance(FormatFloatDot(C->FormatStr, C->DefaultYMin)));
    return C->Width - C->ValueRect.width() + Edges + ColorStrip + TextGaps + Text;
}

TQKTextLabel* ValueLabel(int Pixels, bool White, QWidget* Parent)
{
    auto* L = new TQKTextLabel(Parent);
    L->setFont(PixelFont(QStringLiteral("Arial"), Pixels, true));
    L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (White) {
        L->setAutoFillBackground(true);
        QPalette P = L->palette();
        P.setColor(QPalette::Window, Qt::white);
        L->setPalette(P);
        L->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    return L;
}

} // namespace

TQKfoComponents::TQKfoComponents(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("foComponents"));
    setWindowTitle(QStringLiteral("Components"));
    resize(InitialWidth, InitialHeight);
    setMinimumSize(MinimumWidth, MinimumHeight);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    FScroll = new QScrollArea(this);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setFrameShape(QFrame::NoFrame);
    // The battery options are the window's own popup: on its free area and
    // the battery row (which the row panel passes on), not only on the GPS
    // captions, which are hidden while no positions are shown.
    FOptionsMenu = new QMenu(this);
    QAction* Options = FOptionsMenu->addAction(QStringLiteral("Options"));
    connect(Options, &QAction::triggered, this, [this] {
        if (OnBatteryOptions)
            OnBatteryOptions();
    });
    auto* Content = new QWidget;
    Content->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Content, &QWidget::customContextMenuRequested, this,
            [this, Content](const QPoint& At) { FOptionsMenu->popup(Content->mapToGlobal(At)); });
    auto* ContentLayout = new QVBoxLayout(Content);
    ContentLayout->setContentsMargins(0, 0, 0, 0);
    ContentLayout->setSpacing(0);
    FRows = new TQKRowPanel(Content);
    FRows->setFixedHeight(0);
    ContentLayout->addWidget(FRows);
    FGPS = NewGPSPanel();
    FGPS->setParent(Content);
    FGPS->hide();
    ContentLayout->addWidget(FGPS);
    ContentLayout->addStretch(1);
    FScroll->setWidget(Content);
    FScroll->setWidgetResizable(true);
    Layout->addWidget(FScroll);

    FKeyPreview = new TQKKeyPreview(this);
}

QWidget* TQKfoComponents::NewGPSPanel()
{
    auto* Panel = new QWidget;
    Panel->setObjectName(QStringLiteral("paGPS"));
    Panel->setFixedHeight(GPSPanelHeight);
    auto* Grid = new QGridLayout(Panel);
    Grid->setContentsMargins(2, 2, 2, 2);
    Grid->setVerticalSpacing(1);
    FLatitude = ValueLabel(19, true, Panel);
    FLatitude->setObjectName(QStringLiteral("paLatitude"));
    FLongitude = ValueLabel(19, true, Panel);
    FLongitude->setObjectName(QStringLiteral("paLongitude"));
    FUTC = ValueLabel(17, false, Panel);
    FUTC->setObjectName(QStringLiteral("paUTC"));

    const QString Captions[] = {QStringLiteral("     Latitude"), QStringLiteral("     Longitude"),
                                QStringLiteral("     UTC")};
    QLabel* Values[] = {FLatitude, FLongitude, FUTC};
    for (int I = 0; I < 3; ++I) {
        QLabel* C = CaptionLabel(Captions[I], Panel);
        connect(C, &QWidget::customContextMenuRequested, this,
                [this, C](const QPoint& At) { FOptionsMenu->popup(C->mapToGlobal(At)); });
        Grid->addWidget(C, I, 0);
        Grid->addWidget(Values[I], I, 1);
    }
    Grid->setColumnStretch(1, 1);
    return Panel;
}

void TQKfoComponents::SetRowSource(TRowSource Source)
{
    FRows->SetRowSource(std::move(Source));
}

std::vector<TQKDevComp*> TQKfoComponents::Rows() const
{
    return FRows->Rows();
}

QWidget* TQKfoComponents::RowPanel() const
{
    return FRows;
}

void TQKfoComponents::SetRowPanelHeight(int Height)
{
    FRows->setFixedHeight(std::max(0, Height));
    FRows->update();
    int Widest = 0;
    for (const TQKDevComp* R : Rows())
        if (R)
            Widest = std::max(Widest, ReadableRowWidth(*R));
    FitRowWidth(Widest, true);
}

void TQKfoComponents::FitRowWidth(int RowWidth, bool MayShrink)
{
    // The window is at least as wide as the widest row needs to be read whole.
    const int Needed = std::max(int(MinimumWidth), RowWidth + RowWidthAllowance);
    if (Needed > minimumWidth() || (MayShrink && Needed < minimumWidth()))
        setMinimumWidth(Needed);
}

void TQKfoComponents::SetGPSVisible(bool Visible)
{
    FGPS->setVisible(Visible);
}

bool TQKfoComponents::GPSVisible() const
{
    return !FGPS->isHidden();
}

void TQKfoComponents::SetGPSPosition(const QString& Latitude, const QString& Longitude, const QString& UTC)
{
    FLatitude->setText(Latitude);
    FLongitude->setText(Longitude);
    FUTC->setText(UTC);
}

QString TQKfoComponents::GPSLatitude() const
{
    return FLatitude->text();
}

TQKTextPanel* TQKfoComponents::LatitudePanel() const
{
    return FLatitude;
}

TQKTextPanel* TQKfoComponents::LongitudePanel() const
{
    return FLongitude;
}

TQKTextPanel* TQKfoComponents::UTCPanel() const
{
    return FUTC;
}

void TQKfoComponents::RepaintRow(TQKDevComp& Row)
{
    FitRowWidth(ReadableRowWidth(Row), false);
    FRows->RepaintRow(Row);
}

void TQKfoComponents::ReadIniSettings(TQKIniFile& Ini)
{
    FPlaceStored = ReadWindowPlace(*this, Ini, Section);
}

void TQKfoComponents::SaveIniSettings(TQKIniFile& Ini)
{
    SaveWindowPlace(*this, Ini, Section);
}

void TQKfoComponents::closeEvent(QCloseEvent* Event)
{
    Event->ignore();
}

void TQKfoComponents::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (OnWidthChanged)
        OnWidthChanged(Event->size().width() - RowWidthAllowance);
}
