#pragma once
// Creates the controlling dialog of a component type. The dialogs register a
// creator per type number at start; a type without one gets no dialog.

#include <QtGlobal>
#include <functional>
#include <map>

class TQKDevComp;
class TQKForm;

class TQKControllingFormFactory
{
  public:
    // Returns a new dialog for the component (its Component() is the argument),
    // or null.
    using TCreator = std::function<TQKForm*(TQKDevComp& Component)>;

    void Register(quint16 CompType, TCreator Creator);
    void Unregister(quint16 CompType);
    bool HasForm(quint16 CompType) const;
    TQKForm* Create(quint16 CompType, TQKDevComp& Component) const;

    // The factory the program's dialogs register with.
    static TQKControllingFormFactory& Instance();

  private:
    std::map<quint16, TCreator> FCreators;
};
