/*
 * Adds the oxygen, optical, electrode, attitude and conductivity types to the shared factory
 * table, measured channels together with channels computed from them.
 */
#include "QKOpticalTypesRegistration.h"

#include "channels/QKAttitudeChannels.h"
#include "channels/QKChlorophyll168.h"
#include "channels/QKConductivity171.h"
#include "channels/QKElectrodeChannels.h"
#include "channels/QKMultiRangeFluorometer.h"
#include "channels/QKOxygenSensors.h"
#include "comp/QKComponentRegistry.h"
#include "computed/QKOxygenConcentrationChannels.h"

void RegisterOxygenAndOpticalTypes()
{
    // Some entries depend on each other at run time: the roll channel 32792 takes its raw word and
    // coefficients from a linked pitch channel, which is type 151. Dropping 151 would leave 32792
    // without a source, and its samples without a roll word. The order of the pairs does not
    // matter, since each number occurs once.
    QKComponentRegistry::Register({
        {112, NewComponent<TQK112>},     {113, NewComponent<TQK113>},     {114, NewComponent<TQK114>},
        {141, NewComponent<TQK141>},     {115, NewComponent<TQK115>},     {116, NewComponent<TQK116>},
        {117, NewComponent<TQK117>},     {142, NewComponent<TQK142>},     {143, NewComponent<TQK143>},
        {168, NewComponent<TQK168>},     {144, NewComponent<TQK144>},     {154, NewComponent<TQK154>},
        {164, NewComponent<TQK164>},     {147, NewComponent<TQK147>},     {151, NewComponent<TQK151>},
        {171, NewComponent<TQK171>},     {32773, NewComponent<TQK32773>}, {32774, NewComponent<TQK32774>},
        {32775, NewComponent<TQK32775>}, {32776, NewComponent<TQK32776>}, {32777, NewComponent<TQK32777>},
        {32778, NewComponent<TQK32778>}, {32789, NewComponent<TQK32789>}, {32790, NewComponent<TQK32790>},
        {32793, NewComponent<TQK32793>}, {32794, NewComponent<TQK32794>}, {32796, NewComponent<TQK32796>},
        {32797, NewComponent<TQK32797>}, {32792, NewComponent<TQK32792>}, {32799, NewComponent<TQK32799>},
    });
}
