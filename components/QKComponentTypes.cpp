#include "QKComponentTypes.h"

#include "QKBatteryComponent.h"
#include "QKComponentRegistry.h"
#include "QKFillingButtons.h"
#include "QKFlowChannels.h"
#include "QKPolynomialChannels.h"
#include "QKPressureChannels.h"
#include "QKProgramButtons.h"
#include "QKRecordingButtons.h"
#include "QKResetVolumeButton.h"
#include "QKSeawaterChannels.h"
#include "QKStateChannels.h"
#include "QKVolumeChannels.h"

#include "QKControllingTypesRegistration.h"
#include "QKOpticalTypesRegistration.h"
#include "QKSamplerTypesRegistration.h"

namespace {
template <class T> void RegisterClass(quint16 Type)
{
    QKComponentRegistry::Register(Type,
                                  [](TQKDeviceContext& Device) -> TQKDevComp* { return new T(Device); });
}
} // namespace

void RegisterAllComponentTypes()
{
    RegisterClass<TQK32767>(32767);
    RegisterClass<TQK106>(106);
    RegisterClass<TQK131>(131);
    RegisterClass<TQK135>(135);
    RegisterClass<TQK110>(110);
    RegisterClass<TQK111>(111);
    RegisterClass<TQK137>(137);
    RegisterClass<TQK138>(138);
    RegisterClass<TQK107>(107);
    RegisterClass<TQK108>(108);
    RegisterClass<TQK134>(134);
    RegisterClass<TQK136>(136);
    RegisterClass<TQK109>(109);
    RegisterClass<TQK104>(104);
    RegisterClass<TQK128>(128);
    RegisterClass<TQK32768>(32768);
    RegisterClass<TQK32769>(32769);
    RegisterClass<TQK32770>(32770);
    RegisterClass<TQK32771>(32771);
    RegisterClass<TQK32772>(32772);
    RegisterClass<TQK32780>(32780);
    RegisterClass<TQK32781>(32781);
    RegisterClass<TQK32779>(32779);
    RegisterClass<TQK32788>(32788);
    RegisterClass<TQK32782>(32782);
    RegisterClass<TQK32783>(32783);
    RegisterClass<TQK32784>(32784);
    RegisterClass<TQK32791>(32791);
    RegisterClass<TQK32785>(32785);
    RegisterClass<TQK32795>(32795);
    RegisterClass<TQK32798>(32798);
    RegisterClass<TQK32786>(32786);
    RegisterClass<TQK32787>(32787);
    RegisterOxygenAndOpticalTypes();
    RegisterControllingTypes();
    RegisterSamplerTypes();
}
