#pragma once
// A form that can stand in the diagram window's place: the diagram window
// itself or a component's controlling dialog. Implemented by the windows;
// the components reach them only through this.

#include "core/QKColor.h"

#include <QString>

class TQKDevComp;

class TQKForm
{
  public:
    virtual ~TQKForm() = default;
    // The component whose dialog this is; null for the diagram window.
    virtual TQKDevComp* Component() const = 0;
    virtual void SetCaption(const QString& Caption) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetFocus() = 0;
    // The colour strip beside the form.
    virtual void SetColorStrip(TColor Color) = 0;
    // Frees the form once its pending events are handled; the caller forgets it.
    virtual void Release() = 0;
};
