#pragma once
// Sets or clears an environment variable for one scope.

#include <QByteArray>
#include <optional>

class TEnvValue
{
  public:
    TEnvValue(const char* Name, const std::optional<QByteArray>& Value) : FName(Name)
    {
        if (qEnvironmentVariableIsSet(Name))
            FOld = qgetenv(Name);
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
    }
    ~TEnvValue()
    {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }
    TEnvValue(const TEnvValue&) = delete;
    TEnvValue& operator=(const TEnvValue&) = delete;

  private:
    const char* FName;
    std::optional<QByteArray> FOld;
};
