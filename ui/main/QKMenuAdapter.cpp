#include "main/QKMenuAdapter.h"

#include <QAction>
#include <QMenu>

int TQKMenuAdapter::Count() const
{
    return FMenu ? int(FMenu->actions().size()) : 0;
}

QAction* TQKMenuAdapter::Item(int Index) const
{
    if (!FMenu)
        return nullptr;
    const QList<QAction*> Items = FMenu->actions();
    return Index >= 0 && Index < Items.size() ? Items.at(Index) : nullptr;
}

int TQKMenuAdapter::AddItem(const QString& Caption, std::function<void()> OnClick)
{
    if (!FMenu)
        return -1;
    if (Caption == QLatin1String("-")) {
        FMenu->addSeparator();
        return Count() - 1;
    }
    QAction* A = FMenu->addAction(Caption);
    if (OnClick)
        QObject::connect(A, &QAction::triggered, A, [OnClick] { OnClick(); });
    return Count() - 1;
}

void TQKMenuAdapter::SetItemEnabled(int Index, bool Enabled)
{
    if (QAction* A = Item(Index))
        A->setEnabled(Enabled);
}

void TQKMenuAdapter::SetMenuShown(bool Shown)
{
    if (!FMenu)
        return;
    FMenu->setEnabled(Shown);
    FMenu->menuAction()->setVisible(Shown);
}

void TQKMenuAdapter::Clear()
{
    if (FMenu)
        FMenu->clear();
}
