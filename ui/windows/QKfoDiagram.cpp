/*
 * Frames one exchangeable view with a thin colour strip at its left and another at its top, the
 * latter hidden at the start. SetView() swaps the view inside a layout of its own, so the strips
 * stay where they are. The window's place is read and saved under one settings section, and close
 * requests are ignored.
 */
#include "windows/QKfoDiagram.h"

#include "windows/QKWindowPlace.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("TQKfoDiagram");

QFrame* NewStrip(QWidget* Parent)
{
    auto* S = new QFrame(Parent);
    // Without this the palette's Window colour, which SetStripColor() changes, might not be
    // painted.
    S->setAutoFillBackground(true);
    TQKfoDiagram::SetStripColor(*S, clWhite);
    return S;
}

} // namespace

TQKfoDiagram::TQKfoDiagram(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("foDiagram"));
    resize(ClientWidth, ClientHeight);

    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    Outer->setSpacing(0);
    FTopStrip = NewStrip(this);
    FTopStrip->setObjectName(QStringLiteral("paCompColorTop"));
    FTopStrip->setFixedHeight(StripSize);
    FTopStrip->hide();
    Outer->addWidget(FTopStrip);

    auto* Row = new QHBoxLayout;
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);
    FLeftStrip = NewStrip(this);
    FLeftStrip->setObjectName(QStringLiteral("paCompColorLeft"));
    FLeftStrip->setFixedWidth(StripSize);
    Row->addWidget(FLeftStrip);
    FViewLayout = new QVBoxLayout;
    FViewLayout->setContentsMargins(0, 0, 0, 0);
    Row->addLayout(FViewLayout, 1);
    Outer->addLayout(Row, 1);

    // An "Options" item that nothing handles, as the window always had.
    FPopup = new QMenu(this);
    FPopup->addAction(QStringLiteral("Options"));
    FKeyPreview = new TQKKeyPreview(this);
}

void TQKfoDiagram::SetStripColor(QFrame& Strip, TColor Color)
{
    QPalette P = Strip.palette();
    P.setColor(QPalette::Window, ColorFromTColor(Color));
    Strip.setPalette(P);
}

void TQKfoDiagram::SetColorStrip(TColor Color)
{
    SetStripColor(*FLeftStrip, Color);
}

void TQKfoDiagram::SetView(QWidget* View)
{
    if (FView == View)
        return;
    // removeWidget() only ends the layout's hold on the view; hide() is needed as well, or it
    // would stay on screen at its old place. FView is a QPointer, so a view that was deleted
    // meanwhile reads as null and is skipped here.
    if (FView) {
        FViewLayout->removeWidget(FView);
        FView->hide();
    }
    FView = View;
    if (View) {
        View->setParent(this);
        FViewLayout->addWidget(View);
        // setParent() hides a widget, so the view has to be shown again explicitly.
        View->show();
    }
}

void TQKfoDiagram::ReadIniSettings(TQKIniFile& Ini)
{
    FPlaceStored = ReadWindowPlace(*this, Ini, Section);
}

void TQKfoDiagram::SaveIniSettings(TQKIniFile& Ini)
{
    SaveWindowPlace(*this, Ini, Section);
}

void TQKfoDiagram::closeEvent(QCloseEvent* Event)
{
    // The operator cannot close it; the device hides it.
    Event->ignore();
}

void TQKfoDiagram::contextMenuEvent(QContextMenuEvent* Event)
{
    FPopup->popup(Event->globalPos());
}
