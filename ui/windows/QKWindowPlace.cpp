#include "windows/QKWindowPlace.h"

#include "core/QKIniFile.h"
#include "windows/QKWindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

const QString TopKey = QStringLiteral("Top");
const QString LeftKey = QStringLiteral("Left");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");

// Enough of a title bar to take it with the mouse.
constexpr int GripHeight = 20;
constexpr int GripWidth = 40;

bool StoredInteger(const TQKIniFile& Ini, const QString& Section, const QString& Key, int& Value)
{
    bool Ok = false;
    Value = Ini.ReadString(Section, Key, QString()).trimmed().toInt(&Ok);
    return Ok;
}

} // namespace

bool StoredWindowPlace(const TQKIniFile& Ini, const QString& Section, QRect& Frame)
{
    int Top = 0, Left = 0, Width = 0, Height = 0;
    if (!StoredInteger(Ini, Section, TopKey, Top) || !StoredInteger(Ini, Section, LeftKey, Left) ||
        !StoredInteger(Ini, Section, WidthKey, Width) || !StoredInteger(Ini, Section, HeightKey, Height) ||
        Width <= 0 || Height <= 0)
        return false;
    Frame = QRect(Left, Top, Width, Height);
    return true;
}

bool TitleBarOnAScreen(const QRect& Frame)
{
    const QRect Grip(Frame.left(), Frame.top(), Frame.width(), std::min(Frame.height(), GripHeight));
    for (const QScreen* S : QGuiApplication::screens()) {
        const QRect Seen = S->availableGeometry().intersected(Grip);
        if (!Seen.isEmpty() && Seen.width() >= std::min(GripWidth, Frame.width()))
            return true;
    }
    return false;
}

QRect OnAScreen(const QRect& Frame)
{
    const QScreen* Primary = QGuiApplication::primaryScreen();
    if (TitleBarOnAScreen(Frame) || !Primary)
        return Frame;
    const QRect Area = Primary->availableGeometry();
    const QSize Size = Frame.size().boundedTo(Area.size());
    const int Left = std::clamp(Frame.left(), Area.left(), Area.left() + Area.width() - Size.width());
    const int Top = std::clamp(Frame.top(), Area.top(), Area.top() + Area.height() - Size.height());
    return QRect(QPoint(Left, Top), Size);
}

bool ReadWindowPlace(QWidget& Window, const TQKIniFile& Ini, const QString& Section)
{
    QRect Frame;
    if (!StoredWindowPlace(Ini, Section, Frame) || !TitleBarOnAScreen(Frame))
        return false;
    TQKWindowFrame::Of(Window).SetFrame(Frame);
    return true;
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
