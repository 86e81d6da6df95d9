#pragma once
// Reads a simulation file (".qks"): the header and the configuration records
// that a real instrument answered with.

#include "sim/QKSimConfig.h"

#include <QString>

// Parses the bytes of a simulation file. A file that does not hold a sound
// header and configuration is refused: false, Message says why, Config is
// left as it was.
bool LoadSimFile(const QByteArray& Bytes, TQKSimConfig& Config, QString& Message);

// Reads the file at Path and parses it as above.
bool LoadSimFileFromPath(const QString& Path, TQKSimConfig& Config, QString& Message);
