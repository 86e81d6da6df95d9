#pragma once
// The dialogs' operator messages collected by a test instead of shown.

#include "base/QKfoControlling.h"

#include <QStringList>
#include <functional>

// Notes the dialogs' operator messages in Texts while it lives and gives the
// message hook back as it found it, so later tests see their messages again.
class TDialogMessageReader
{
  public:
    explicit TDialogMessageReader(QStringList& Texts) : FOld(TQKfoControlling::MessageHook)
    {
        TQKfoControlling::MessageHook = [&Texts](QWidget*, const QString& T) { Texts << T; };
    }
    ~TDialogMessageReader() { TQKfoControlling::MessageHook = FOld; }
    TDialogMessageReader(const TDialogMessageReader&) = delete;
    TDialogMessageReader& operator=(const TDialogMessageReader&) = delete;

  private:
    std::function<void(QWidget*, const QString&)> FOld;
};
