#pragma once
// Lets test failures print QStrings as text.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}
