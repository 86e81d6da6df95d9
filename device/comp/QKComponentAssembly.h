#pragma once
// Builds the component list from the instrument's configuration reply: the
// battery first, every listed type, and the computed channels and buttons
// whose inputs are complete, right after the component that completes them.
// The resulting order is part of every log's configuration, so it follows
// the counting rules exactly (counters count kinds of inputs, not distinct
// inputs: a second complete set creates a second computed channel).

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class TQKDevComp;

// The link fields the assembly sets on the component types.
enum class TCompLink : quint8 {
    Pressure, Temperature, Conductivity, Salinity, Source, Derived, Divisor,
    Target, SecondTarget, ProgramButton, RecordingButton, ResetVolumeButton,
    FillButton, EmptyButton, DepthProgram, Filling, ProgramSelector,
    SamplerSettings, Clock, Motors, SpotSample, TimeProgram,
    ProtocolMemory1, ProtocolMemory2
};
constexpr int CompLinkKinds = int(TCompLink::ProtocolMemory2) + 1;
// A component reads what its links name, but for the channel made from it.
constexpr bool ReadsLink(TCompLink Link)
{
    return Link != TCompLink::Derived;
}

// What the assembly needs of the device object and the component types.
class TQKAssemblySite
{
public:
    virtual ~TQKAssemblySite() = default;
    // The factory: a new component of Type appended to the device's lists,
    // or nullptr for a type without a class.
    virtual TQKDevComp* CreateComponent(quint16 Type) = 0;
    // A configuration query failed three times and the recovery ran.
    virtual bool ConfigAborted() const = 0;
    virtual void RegisterPressureComponent(TQKDevComp* C) = 0;
    virtual void SetLink(TQKDevComp* C, TCompLink Link, TQKDevComp* Target) = 0;
    // The link a component holds (for the volume's derived channel).
    virtual TQKDevComp* GetLink(TQKDevComp* C, TCompLink Link) const = 0;
    virtual void InitFromInputs(TQKDevComp* C) = 0;
    virtual void LoadChannelSettings(TQKDevComp* C) = 0;
    virtual void CopyDefaultDecimals(TQKDevComp* From, TQKDevComp* To) = 0;
    // Program selector 148: its member types in order, attaching a member,
    // and asking the instrument which member is active.
    virtual QList<quint16> SelectorMemberTypes(TQKDevComp* Selector) = 0;
    virtual void AttachToSelector(TQKDevComp* Member, TQKDevComp* Selector, int Position) = 0;
    virtual void QueryActiveProgram(TQKDevComp* Selector) = 0;
    virtual quint16 TypeOf(TQKDevComp* C) const = 0;
};

class TQKComponentAssembly
{
public:
    explicit TQKComponentAssembly(TQKAssemblySite& Site) : FSite(Site) {}
    // ConfigReply: address (2), reply code, then 16-bit type numbers. Returns
    // false when the assembly stopped because the configuration was aborted.
    bool BuildComponents(const QByteArray& ConfigReply);

private:
    TQKAssemblySite& FSite;
};
