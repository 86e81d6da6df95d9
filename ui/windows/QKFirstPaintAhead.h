#pragma once
// Readies the first paint of hidden top-level windows on a thread of its own while the caller goes on
// (such as reading a file): the paint would otherwise spend most of its time in the page faults of
// each window's fresh backing store and in starting the raster engine's fill threads, which the
// style's translucent fills use. The pixels are not touched.

#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

class QWidget;

class TQKFirstPaintAhead
{
  public:
    // Gives each hidden window its backing store at its present size, and starts making its pages;
    // visible ones and nulls are left out.
    explicit TQKFirstPaintAhead(std::initializer_list<QWidget*> Windows);
    // Waits for the thread. A window may be shown or resized meanwhile: its pages are only made,
    // never written, so a store given back on the way is no fault.
    ~TQKFirstPaintAhead();
    TQKFirstPaintAhead(const TQKFirstPaintAhead&) = delete;
    TQKFirstPaintAhead& operator=(const TQKFirstPaintAhead&) = delete;

  private:
    void AddBackingStore(QWidget& Window);

    std::vector<std::pair<void*, size_t>> FPixels;
    std::thread FThread;
};
