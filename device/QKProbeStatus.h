#pragma once
// Probe results of one identify probe (and the search's status).

#include <QtGlobal>

enum TProbeStatus : quint8 {
    psNoData = 0,
    psFound = 1,
    psUnitNoData = 2,
    psCableShortCircuit = 3,
    psUnitInvalidData = 4,
    psNoComport = 5
};
