#pragma once
// Session steps the file operations call: starting the sample clock, the
// configuration records, reading the configuration, gap samples and the
// reset of the device object.

#include "QKFunctions.h"

class TQKDevice;

namespace QKSessionSteps {
void SetSessionStart(TQKDevice& Device, TDateTime Time);
void BuildConfigRecords(TQKDevice& Device);
void ReadConfiguration(TQKDevice& Device);
void AddGapSamples(TQKDevice& Device, int N);
void ResetDevice(TQKDevice& Device);
} // namespace QKSessionSteps
