#pragma once
// Registers the classes of the oxygen, pH, fluorometer, altimeter,
// inclination and conductivity 171 channel types with the component factory.

void RegisterOxygenAndOpticalTypes();
