#include "windows/QKFirstPaintAhead.h"

#include "core/QKPopulatedMemory.h"

#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <system_error>

namespace {
// A translucent fill tall enough for the raster engine to share it among its fill threads, which
// it starts at the first such fill and keeps for a while.
void StartFillThreads()
{
    QImage Scratch(8, 512, QImage::Format_ARGB32_Premultiplied);
    Scratch.fill(Qt::transparent);
    QPainter(&Scratch).fillRect(Scratch.rect(), QColor(0, 0, 0, 64));
}
} // namespace

TQKFirstPaintAhead::TQKFirstPaintAhead(std::initializer_list<QWidget*> Windows)
{
    bool Any = false;
    for (QWidget* W : Windows)
        if (W && W->isWindow() && !W->isVisible()) {
            AddBackingStore(*W);
            Any = true;
        }
    if (!Any)
        return;
    try {
        FThread = std::thread([this] {
            for (const auto& [First, Bytes] : FPixels)
                PopulatePages(First, Bytes);
            StartFillThreads();
        });
    } catch (const std::system_error&) {
        // No thread: the first paint does it all.
    }
}

void TQKFirstPaintAhead::AddBackingStore(QWidget& Window)
{
    Window.winId(); // the backing store comes with the platform window
    QBackingStore* Store = Window.backingStore();
    if (!Store)
        return;
    if (Store->size() != Window.size())
        Store->resize(Window.size());
    const QPaintDevice* Device = Store->paintDevice();
    if (!Device || Device->devType() != QInternal::Image)
        return;
    // constBits: the image must not detach from the store.
    const QImage& Image = *static_cast<const QImage*>(Device);
    FPixels.emplace_back(const_cast<uchar*>(Image.constBits()), size_t(Image.sizeInBytes()));
}

TQKFirstPaintAhead::~TQKFirstPaintAhead()
{
    if (FThread.joinable())
        FThread.join();
}
