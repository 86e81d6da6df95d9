#pragma once
// The fixture of the component type tests: the fake device with a settings
// file of its own.

#include "TypesFakeDevice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Test fixture with a settings file of its own.
class TypesTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TTypesDevice Device{Dir.filePath("Velmora3.INI")};

    template <class T> std::unique_ptr<T> Make()
    {
        auto C = std::make_unique<T>(Device);
        Device.Comps.append(C.get());
        return C;
    }
};
