/*
 * Walks the type numbers of a configuration reply, creates their components through the site and
 * adds the computed channels and buttons that depend on them. Each listed component updates the
 * current inputs and raises the counters named in TypeSteps; a counter that reaches its threshold
 * in Completions triggers Complete and starts again from zero. Links that must not depend on the
 * listing order wait until the whole reply has been read. The counters and the table of last
 * components live in one TAssemblyRun, made afresh for each build.
 */
#include "comp/QKComponentAssembly.h"

#include "comp/QKCommandCodes.h"
#include "core/QKFunctions.h"

#include <QHash>
#include <initializer_list>

namespace {

// Counters of complete input sets.
enum TCounter : quint8 { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S1, S2, T, U, V, W, CounterCount };

// A counter may stand only once in a row: the checks test for equality after each component, so a
// double step could jump past a threshold.
struct TTypeStep
{
    quint16 Type;
    std::initializer_list<TCounter> Counts;
};

// Which counters each listed type counts toward.
const TTypeStep TypeSteps[] = {
    {106, {A, C, D, E, F, G, H}},
    {131, {A, C, D, E, F, G, H, M}},
    {135, {A, C, D, E, F, G, H, N}},
    {107, {I, J}},
    {108, {K, L, O}},
    {109, {I, K}},
    {110, {A, B, C, D, E}},
    {111, {A, B, C, D, E, F, G, H}},
    {171, {A, B, C, D, E, F, G, H}},
    {112, {C}},
    {113, {D}},
    {114, {E}},
    {164, {H}},
    {130, {T}},
    {132, {P}},
    {133, {Q}},
    {146, {R}},
    {134, {S1, U, V}},
    {136, {S2, U, V}},
    {144, {F}},
    {151, {W}},
    {154, {G}},
};

struct TCompletion
{
    TCounter Counter;
    int Threshold;
};

// The completion checks, in the order they run after every listed component.
const TCompletion Completions[] = {
    {A, 3}, {J, 1}, {I, 2}, {L, 1}, {K, 2}, {O, 1}, {B, 2}, {C, 4}, {D, 4}, {E, 4}, {M, 1}, {N, 1},
    {P, 1}, {Q, 1}, {S1, 1}, {S2, 1}, {U, 2}, {V, 2}, {T, 1}, {F, 3}, {G, 3}, {H, 3}, {R, 1}, {W, 1},
};

bool IsPressure(quint16 T) { return T == 106 || T == 131 || T == 135; }

class TAssemblyRun
{
public:
    explicit TAssemblyRun(TQKAssemblySite& Site) : S(Site) {}

    bool Run(const QByteArray& Reply);

private:
    TQKDevComp* Create(quint16 Type);
    TQKDevComp* Last(quint16 Type) const { return FLast.value(Type, nullptr); }
    void Link(TQKDevComp* C, TCompLink L, TQKDevComp* Target)
    {
        // A null on either side is skipped, so callers may pass Last() of a type that is not
        // present or a component whose creation failed.
        if (C && Target)
            S.SetLink(C, L, Target);
    }
    void ListedStep(TQKDevComp* C, quint16 Type);
    void Complete(TCounter Counter);
    void Computed(TQKDevComp* C) { S.InitFromInputs(C); }
    void CreateOxygenPair(quint16 First, quint16 Second, quint16 SourceType, bool WithTemperature);
    void LinkSelector();
    void CrossLinks();

    TQKAssemblySite& S;
    QHash<quint16, TQKDevComp*> FLast; // the last component of each type so far
    QList<TQKDevComp*> FAll;           // every component, in creation order
    // These four hold the latest listed component of a kind, where Last needs one exact type:
    // FPressure may be a 106, 131 or 135, and FVolume a 107 or 108.
    TQKDevComp* FPressure = nullptr;
    TQKDevComp* FTemperature = nullptr;
    TQKDevComp* FConductivity = nullptr;
    TQKDevComp* FVolume = nullptr;
    int FCount[CounterCount] = {};
};

TQKDevComp* TAssemblyRun::Create(quint16 Type)
{
    TQKDevComp* C = S.CreateComponent(Type);
    if (C) {
        // A later component of the same type replaces the earlier one here, while FAll keeps both.
        // When a creation fails, Last still returns the earlier one.
        FLast.insert(Type, C);
        FAll.append(C);
    }
    return C;
}

bool TAssemblyRun::Run(const QByteArray& Reply)
{
    Create(32767); // the battery always comes first
    // The integer division drops an incomplete last type number. A reply too short for any type
    // gives N = 0, and just the battery is created.
    const int N = Reply.size() > ReplyCodePos ? (Reply.size() - ReplyCodePos) / 2 : 0;
    for (int I = 0; I < N; ++I) {
        const quint16 Type = GetWordBE(Reply, ReplyArgPos + 2 * I);
        TQKDevComp* C = nullptr;
        // Program buttons stand directly before the program they start.
        const TCompTypeLayout* Facts = CompTypeLayout(Type);
        if (Facts && Facts->ProgramButton != 0) {
            TQKDevComp* Button = Create(Facts->ProgramButton);
            C = Create(Type);
            Link(Button, TCompLink::Target, C);
            if (Type != 159)
                Link(C, TCompLink::ProgramButton, Button);
        } else {
            C = Create(Type);
        }
        // Tested before C is counted or linked. Returning here also skips the selector and the
        // cross links; the components created so far stay with the site.
        if (S.ConfigAborted())
            return false;
        // A type without a class raises no counter, so it cannot complete an input set.
        if (!C)
            continue;
        ListedStep(C, Type);
        for (const TCompletion& Check : Completions) {
            // With 106, 110 and 111 the third component brings A to 3, the salinity group is made
            // and A returns to 0. A further 111 then leaves A at 1, short of a new set.
            if (FCount[Check.Counter] == Check.Threshold) {
                Complete(Check.Counter);
                FCount[Check.Counter] = 0;
            }
        }
    }
    if (Last(148))
        LinkSelector();
    CrossLinks();
    return true;
}

void TAssemblyRun::ListedStep(TQKDevComp* C, quint16 Type)
{
    // The current inputs are updated before the counters rise, so a Complete triggered by this
    // component already links to it.
    if (IsPressure(Type)) {
        S.RegisterPressureComponent(C);
        FPressure = C;
    }
    switch (Type) {
    case 107: case 108: FVolume = C; break;
    case 110: FTemperature = C; break;
    case 111: case 171: FConductivity = C; break;
    // These links reach only components listed earlier: a 113 that stands ahead of any 110 gets no
    // temperature here.
    case 113: case 141: Link(C, TCompLink::Temperature, FTemperature); break;
    case 114:
        Link(C, TCompLink::Temperature, FTemperature);
        Link(C, TCompLink::Pressure, FPressure);
        break;
    case 125: case 126: case 127: case 144: case 154: case 162: case 163:
    case 164: case 165: case 166: case 169:
        Link(C, TCompLink::Pressure, FPressure);
        break;
    default: break;
    }
    // Components made in Complete do not pass through here, so computed channels and buttons raise
    // no counters.
    for (const TTypeStep& Step : TypeSteps)
        if (Step.Type == Type)
            for (TCounter Counter : Step.Counts)
                ++FCount[Counter];
}

// The second channel reads the first, so it is created after it. The sets used without temperature
// do not need a 110, so salinity 32768 may not exist yet and its link then stays unset: 106, 111,
// 144 brings F to 3 while A stands at 2.
void TAssemblyRun::CreateOxygenPair(quint16 First, quint16 Second, quint16 SourceType, bool WithTemperature)
{
    TQKDevComp* Concentration = Create(First);
    if (Concentration) {
        Link(Concentration, TCompLink::Source, Last(SourceType));
        if (WithTemperature)
            Link(Concentration, TCompLink::Temperature, FTemperature);
        Link(Concentration, TCompLink::Salinity, Last(32768));
        Computed(Concentration);
    }
    TQKDevComp* Saturation = Create(Second);
    if (Saturation) {
        Link(Saturation, TCompLink::Source, Concentration);
        Computed(Saturation);
    }
}

// Wherever a branch calls Computed, the links to the inputs are set first, so the site finds them
// in place when it initializes the channel.
void TAssemblyRun::Complete(TCounter Counter)
{
    switch (Counter) {
    case A: {
        TQKDevComp* Salinity = nullptr;
        // 32768 has to come first, because the other two link to it as their salinity.
        for (quint16 Type : {32768, 32769, 32770}) {
            TQKDevComp* C = Create(Type);
            if (!C)
                continue;
            Link(C, TCompLink::Pressure, FPressure);
            Link(C, TCompLink::Temperature, FTemperature);
            Link(C, TCompLink::Conductivity, FConductivity);
            if (Type == 32768)
                Salinity = C;
            else
                Link(C, TCompLink::Salinity, Salinity);
            Computed(C);
        }
        break;
    }
    case J:
    case L: {
        // The volume's flow channel; its settings follow the volume's scaling.
        TQKDevComp* Volume = Last(Counter == J ? 107 : 108);
        TQKDevComp* Flow = Create(32771);
        if (Flow) {
            Link(Flow, TCompLink::Source, Volume);
            S.LoadChannelSettings(Flow);
            Link(Volume, TCompLink::Derived, Flow);
            Computed(Flow);
        }
        break;
    }
    case I:
    case K: {
        // Each flow ratio takes the flow channel of its own volume type, so an
        // instrument listing both 107 and 108 gets each linked to its own.
        TQKDevComp* Volume = Counter == I ? Last(107) : Last(108);
        if (!Volume)
            Volume = FVolume;
        TQKDevComp* Ratio = Create(32772);
        if (Ratio) {
            Link(Ratio, TCompLink::Source, Volume ? S.GetLink(Volume, TCompLink::Derived) : nullptr);
            Link(Ratio, TCompLink::Divisor, Last(109));
            Computed(Ratio);
        }
        break;
    }
    case O: {
        TQKDevComp* Button = Create(32782);
        Link(Button, TCompLink::Target, Last(108));
        Link(Last(108), TCompLink::ResetVolumeButton, Button);
        break;
    }
    case B: {
        TQKDevComp* C = Create(32799);
        if (C) {
            Link(C, TCompLink::Conductivity, FConductivity);
            Link(C, TCompLink::Temperature, FTemperature);
            Computed(C);
        }
        break;
    }
    case C: CreateOxygenPair(32773, 32774, 112, true); break;
    case D: CreateOxygenPair(32775, 32776, 113, true); break;
    case E: CreateOxygenPair(32777, 32778, 114, true); break;
    case M: {
        TQKDevComp* C = Create(32788);
        if (C) {
            Link(C, TCompLink::Pressure, FPressure);
            // Only a 131 raises M, so FPressure is the 131 just listed. The null test is needed
            // because this call does not go through Link.
            if (FPressure)
                S.CopyDefaultDecimals(FPressure, C);
            Computed(C);
        }
        break;
    }
    case N: {
        TQKDevComp* C = Create(32779);
        if (C) {
            Link(C, TCompLink::Pressure, FPressure);
            Computed(C);
        }
        break;
    }
    case P:
    case Q:
    case R: {
        const quint16 MemoryType = Counter == P ? 132 : Counter == Q ? 133 : 146;
        const quint16 ButtonType = Counter == P ? 32783 : Counter == Q ? 32784 : 32791;
        TQKDevComp* Button = Create(ButtonType);
        Link(Button, TCompLink::Target, Last(MemoryType));
        Link(Last(MemoryType), TCompLink::RecordingButton, Button);
        break;
    }
    case S1:
    case S2: {
        const quint16 SourceType = Counter == S1 ? 134 : 136;
        TQKDevComp* C = Create(Counter == S1 ? 32780 : 32781);
        if (C) {
            Link(C, TCompLink::Source, Last(SourceType));
            Link(Last(SourceType), TCompLink::Derived, C);
            Computed(C);
        }
        break;
    }
    case U: {
        // When 134 and 136 are both listed, S1 and S2 have already run, so 32780 and 32781 exist
        // by now.
        TQKDevComp* Ratio = Create(32772);
        if (Ratio) {
            Link(Ratio, TCompLink::Source, Last(32780));
            Link(Ratio, TCompLink::Divisor, Last(32781));
            Computed(Ratio);
        }
        break;
    }
    case V: {
        // One button serves both 134 and 136. Two 134s also bring V to 2; with no 136 listed,
        // SecondTarget stays unset.
        TQKDevComp* Button = Create(32782);
        Link(Button, TCompLink::Target, Last(134));
        Link(Button, TCompLink::SecondTarget, Last(136));
        Link(Last(134), TCompLink::ResetVolumeButton, Button);
        Link(Last(136), TCompLink::ResetVolumeButton, Button);
        break;
    }
    case T: {
        TQKDevComp* Fill = Create(32786);
        TQKDevComp* Empty = Create(32787);
        Link(Fill, TCompLink::Target, Last(130));
        Link(Empty, TCompLink::Target, Last(130));
        Link(Last(130), TCompLink::FillButton, Fill);
        Link(Last(130), TCompLink::EmptyButton, Empty);
        break;
    }
    case F: CreateOxygenPair(32789, 32790, 144, false); break;
    case G: CreateOxygenPair(32793, 32794, 154, false); break;
    case H: CreateOxygenPair(32796, 32797, 164, false); break;
    case W: {
        TQKDevComp* C = Create(32792);
        if (C) {
            Link(C, TCompLink::Source, Last(151));
            S.LoadChannelSettings(C);
            Link(Last(151), TCompLink::Derived, C);
            Computed(C);
        }
        break;
    }
    case CounterCount: break;
    }
}

// Runs after the whole reply, so members listed behind the selector are found too. A type that
// stands at two positions has its components attached twice, the higher position last. The active
// program is queried once the members are in place.
void TAssemblyRun::LinkSelector()
{
    TQKDevComp* Selector = Last(148);
    const QList<quint16> Members = S.SelectorMemberTypes(Selector);
    // Every component of a member type is attached; the last one found is
    // the member at that position.
    for (int Position = 0; Position < Members.size(); ++Position)
        for (auto It = FAll.cbegin(); It != FAll.cend(); ++It)
            if (S.TypeOf(*It) == Members[Position])
                S.AttachToSelector(*It, Selector, Position);
    S.QueryActiveProgram(Selector);
}

// Connects fixed partners by type once all components exist, so their order in the reply has no
// effect. Each link uses the last component of a type: of two 129s, only the second is connected.
void TAssemblyRun::CrossLinks()
{
    const auto Both = [this](quint16 A1, TCompLink L1, quint16 B1, TCompLink L2) {
        if (Last(A1) && Last(B1)) {
            Link(Last(A1), L1, Last(B1));
            Link(Last(B1), L2, Last(A1));
        }
    };
    const auto One = [this](quint16 From, TCompLink L, quint16 To) {
        if (Last(From) && Last(To))
            Link(Last(From), L, Last(To));
    };
    One(153, TCompLink::Clock, 105);
    One(160, TCompLink::Clock, 105);
    One(140, TCompLink::Filling, 130);
    One(155, TCompLink::Filling, 130);
    Both(130, TCompLink::DepthProgram, 129, TCompLink::Filling);
    One(129, TCompLink::ProtocolMemory1, 140);
    One(129, TCompLink::ProtocolMemory2, 155);
    Both(129, TCompLink::SpotSample, 152, TCompLink::DepthProgram);
    Both(129, TCompLink::TimeProgram, 153, TCompLink::DepthProgram);
    One(129, TCompLink::ProgramSelector, 148);
    // This has to follow the main loop, where Run first points the button at its own 159; a listed
    // selector takes over as the target.
    One(32795, TCompLink::Target, 148);
    One(162, TCompLink::ProgramSelector, 148);
    for (quint16 T : {158, 156, 159, 160, 161})
        One(T, TCompLink::SamplerSettings, 162);
    One(158, TCompLink::Motors, 157);
}

} // namespace

bool TQKComponentAssembly::BuildComponents(const QByteArray& ConfigReply)
{
    TAssemblyRun Run(FSite);
    return Run.Run(ConfigReply);
}
