#pragma once
// The demos as the data folder ships them, found when the tests are listed,
// so a demo added later is walked too.

#include <QDir>
#include <QString>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline std::vector<std::string> ShippedDemos()
{
    std::vector<std::string> R;
    const QDir Folder(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations");
    for (const QString& F : Folder.entryList({"SIM_*.qks"}, QDir::Files, QDir::Name))
        R.push_back(F.toStdString());
    return R;
}

// The Simulations menu names a demo without "SIM_" and ".qks".
inline QString MenuName(const std::string& File)
{
    const QString F = QString::fromStdString(File);
    return F.mid(4, F.size() - 8);
}

// A test's name for the demo.
inline std::string DemoTestName(const ::testing::TestParamInfo<std::string>& I)
{
    std::string Name;
    for (char Ch : MenuName(I.param).toStdString())
        Name += std::isalnum(static_cast<unsigned char>(Ch)) ? Ch : '_';
    return Name;
}
