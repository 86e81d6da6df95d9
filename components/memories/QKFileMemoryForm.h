#pragma once
// What the file memory 139 calls in its open controlling dialog. The dialog
// implements it beside its form.

class TQKFileMemoryForm
{
  public:
    virtual ~TQKFileMemoryForm() = default;
    // German column captions and the date format "dd.mm.yyyy", else English
    // and "yyyy-mm-dd".
    virtual void ChangeLanguage(bool German) = 0;
};
