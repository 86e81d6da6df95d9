#pragma once
// A menu of the main window that the device fills (components, comments,
// alarms).

#include "interfaces/QKDeviceUi.h"

#include <QList>
#include <QMenu>
#include <QPointer>

class QAction;

class TQKMenuAdapter : public TQKDeviceMenu
{
  public:
    explicit TQKMenuAdapter(QMenu* Menu) : FMenu(Menu) {}

    int Count() const override;
    // "-" adds a separator.
    int AddItem(const QString& Caption, std::function<void()> OnClick) override;
    void SetItemEnabled(int Index, bool Enabled) override;
    void Clear() override;
    void SetMenuShown(bool Shown) override;

    QMenu* Menu() const { return FMenu; }
    QAction* Item(int Index) const;

  private:
    QPointer<QMenu> FMenu;
};
