#pragma once
// One item of a component's menus (its check item in the "Components" menu,
// the items of a channel's popup), kept as data; the user interface builds
// its menus from these.

#include <QString>
#include <functional>

struct TQKCompMenuEntry
{
    QString Caption;
    bool Checked = false;
    bool Enabled = true;
    std::function<void()> OnClick;
};
