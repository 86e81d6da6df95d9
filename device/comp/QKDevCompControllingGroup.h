#pragma once
// A member of a program-selector group: a name button with a check box that
// shows which member's program is selected.

#include "comp/QKDevCompControlling.h"

#include <QImage>

#include "interfaces/QKProgramSelectorIntf.h"

class TQKDevCompControllingGroup : public TQKDevCompControlling
{
  public:
    static constexpr int CheckBoxWidth = 20;

    TQKDevCompControllingGroup(TQKDeviceContext& Device, const TQKCompDefaults& Defaults);

    void SetChecked(bool Value);
    void AttachToSelector(TQKProgramSelectorIntf* S);
    // Starts or stops the member's program (types with programs override it).
    virtual void ToggleProgram() {}

    void DrawNameButton(QPainter& P, const QRect& Rect) override;
    void NameButtonClick() override;

    TQKProgramSelectorIntf* Selector = nullptr;
    bool Checked = false;
    QImage CheckBitmap;
    bool GroupEnabled = true;

  private:
    void DrawCheckBox(QPainter& P, const QRect& Box);
};
