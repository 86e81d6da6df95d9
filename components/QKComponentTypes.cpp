/*
 * Fills the factory table from which the device builds its components by type number. The function
 * registers its own list of channel, battery, computed and button types, then calls the
 * registration functions of the other groups, so one call makes the whole layer available. Nothing
 * is constructed here: an entry only holds the way to make a component once a device asks for that
 * number.
 */
#include "QKComponentTypes.h"

#include "channels/QKBatteryComponent.h"
#include "channels/QKPolynomialChannels.h"
#include "channels/QKPressureChannels.h"
#include "channels/QKStateChannels.h"
#include "channels/QKVolumeChannels.h"
#include "comp/QKComponentRegistry.h"
#include "computed/QKFlowChannels.h"
#include "computed/QKSeawaterChannels.h"
#include "controlling/QKResetVolumeButton.h"
#include "memories/QKRecordingButtons.h"
#include "programs/QKProgramButtons.h"
#include "samplers/QKFillingButtons.h"

#include "QKControllingTypesRegistration.h"
#include "QKOpticalTypesRegistration.h"
#include "QKSamplerTypesRegistration.h"

void RegisterAllComponentTypes()
{
    // Number and class are paired by hand. The classes hand their own number to the base
    // constructor, as TQK147 does with 147, so a wrong pair would build a component that carries
    // another type number than the one asked for.
    QKComponentRegistry::Register(
        {{32767, NewComponent<TQK32767>}, {106, NewComponent<TQK106>},     {131, NewComponent<TQK131>},
         {135, NewComponent<TQK135>},     {110, NewComponent<TQK110>},     {111, NewComponent<TQK111>},
         {137, NewComponent<TQK137>},     {138, NewComponent<TQK138>},     {107, NewComponent<TQK107>},
         {108, NewComponent<TQK108>},     {134, NewComponent<TQK134>},     {136, NewComponent<TQK136>},
         {109, NewComponent<TQK109>},     {104, NewComponent<TQK104>},     {128, NewComponent<TQK128>},
         {32768, NewComponent<TQK32768>}, {32769, NewComponent<TQK32769>}, {32770, NewComponent<TQK32770>},
         {32771, NewComponent<TQK32771>}, {32772, NewComponent<TQK32772>}, {32780, NewComponent<TQK32780>},
         {32781, NewComponent<TQK32781>}, {32779, NewComponent<TQK32779>}, {32788, NewComponent<TQK32788>},
         {32782, NewComponent<TQK32782>}, {32783, NewComponent<TQK32783>}, {32784, NewComponent<TQK32784>},
         {32791, NewComponent<TQK32791>}, {32785, NewComponent<TQK32785>}, {32795, NewComponent<TQK32795>},
         {32798, NewComponent<TQK32798>}, {32786, NewComponent<TQK32786>}, {32787, NewComponent<TQK32787>}});
    // No number stands in two of the lists, so the order of these calls has no effect; a number
    // listed twice would keep the entry registered last.
    RegisterOxygenAndOpticalTypes();
    RegisterControllingTypes();
    RegisterSamplerTypes();
}
