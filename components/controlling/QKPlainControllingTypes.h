#pragma once
// The deck unit 100 and the plain controlling types 101, 102, 103, 123, 124:
// a name button and nothing else. Only the deck unit has a dialog (an empty
// tool window); a click on the others does nothing. They send nothing, keep
// no configuration record and add nothing to the data record.

#include "comp/QKDevCompControlling.h"

class TQKPlainControllingType : public TQKDevCompControlling
{
  public:
    // The row of the type in the table of plain types (an unknown type gets
    // an empty name and no dialog).
    struct TRow
    {
        quint16 Type;
        const char* Name;
        bool HasDialog;
    };
    static const TRow* FindRow(quint16 Type);

    void CreateControllingForm() override;

  protected:
    TQKPlainControllingType(TQKDeviceContext& Device, quint16 Type);

  private:
    bool FHasDialog = false;
};

class TQK100 : public TQKPlainControllingType
{
  public:
    explicit TQK100(TQKDeviceContext& Device) : TQKPlainControllingType(Device, 100) {}
};

class TQK101 : public TQKPlainControllingType
{
  public:
    explicit TQK101(TQKDeviceContext& Device) : TQKPlainControllingType(Device, 101) {}
};

class TQK102 : public TQKPlainControllingType
{
  public:
    explicit TQK102(TQKDeviceContext& Device) : TQKPlainControllingType(Device, 102) {}
};

class TQK103 : public TQKPlainControllingType
{
  public:
    explicit TQK103(TQKDeviceContext& Device) : TQKPlainControllingType(Device, 103) {}
};

class TQK123 : public TQKPlainControllingType
{
  public:
    explicit TQK123(TQKDeviceContext& Device) : TQKPlainControllingType(Device, 123) {}
};

class TQK124 : public TQKPlainControllingType
{
  public:
    explicit TQK124(TQKDeviceContext& Device) : TQKPlainControllingType(Device, 124) {}
};
