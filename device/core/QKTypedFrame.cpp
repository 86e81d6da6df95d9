#include "core/QKTypedFrame.h"

#include <QStringList>

namespace {

// Address (2 bytes) and a command code at least; LEN and CHK leave 253.
constexpr int MinTypedPayload = 3;
constexpr int MaxTypedPayload = 253;

} // namespace

bool ParseTypedFrame(const QString& Text, QByteArray& Payload)
{
    QStringList Items = Text.split(QLatin1Char(','));
    if (!Items.isEmpty() && Items.last().trimmed().isEmpty())
        Items.removeLast();
    if (Items.size() < MinTypedPayload || Items.size() > MaxTypedPayload)
        return false;
    QByteArray Bytes;
    Bytes.reserve(Items.size());
    for (const QString& Item : Items) {
        bool Ok = false;
        const int V = Item.trimmed().toInt(&Ok, 10);
        if (!Ok)
            return false;
        Bytes.append(static_cast<char>(V & 0xFF));
    }
    Payload = Bytes;
    return true;
}
