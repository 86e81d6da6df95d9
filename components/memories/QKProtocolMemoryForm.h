#pragma once
// What the protocol memories (140, 155, 156) call in their open controlling
// dialog. The dialog implements it beside its form.

#include <QtGlobal>

class TQKProtocolMemoryForm
{
  public:
    virtual ~TQKProtocolMemoryForm() = default;
    // 140, 155: read the protocol records added since the last read.
    virtual void GetMissingFilesFromMem() {}
    // 156: the device's status flags changed.
    virtual void StatusChanged(quint8 StatusFlags) {}
};
