#include "windows/QKWindowPlace.h"

#include "core/QKIniFile.h"
#include "windows/QKWindowFrame.h"

#include <QWidget>

namespace {

const QString TopKey = QStringLiteral("Top");
const QString LeftKey = QStringLiteral("Left");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");

} // namespace

void ReadWindowPlace(QWidget& Window, const TQKIniFile& Ini, const QString& Section)
{
    const QRect G = TQKWindowFrame::FrameOf(Window);
    const int Top = Ini.ReadInteger(Section, TopKey, G.top());
    const int Left = Ini.ReadInteger(Section, LeftKey, G.left());
    const int Width = Ini.ReadInteger(Section, WidthKey, G.width());
    const int Height = Ini.ReadInteger(Section, HeightKey, G.height());
    TQKWindowFrame::Of(Window).SetFrame(QRect(Left, Top, Width, Height));
}

void SaveWindowPlace(const QWidget& Window, TQKIniFile& Ini, const QString& Section)
{
    const QRect G = TQKWindowFrame::FrameOf(Window);
    Ini.BeginUpdate();
    Ini.WriteInteger(Section, TopKey, G.top());
    Ini.WriteInteger(Section, LeftKey, G.left());
    Ini.WriteInteger(Section, WidthKey, G.width());
    Ini.WriteInteger(Section, HeightKey, G.height());
    Ini.EndUpdate();
}
