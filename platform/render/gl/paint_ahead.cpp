/*
 * Paints lazy pictures on one worker thread in the order they were queued. offer() gathers the
 * unpainted ones on the caller's thread, queues them under the mutex and wakes run(), which takes
 * one at a time and paints it with the mutex released. The queue and both flags are touched only
 * under that mutex.
 */
#include "platform/render/gl/paint_ahead.h"

#include <algorithm>

#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_root.h"

namespace vt::gl {

PaintAhead::~PaintAhead() {
    {
        // Setting stop_ under the mutex keeps run() from missing it between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PaintAhead::offer(const UiRoot& ui) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads paints each picture when it is first drawn, as before.
    (void)ui;
    return false;
#endif
    // calls_ advances only while nothing changed, because && stops at the first false operand.
    const bool same = &ui == ui_ && ui.widgetsRevision() == widgetsRevision_ && ui.atlas().size() == atlasSize_;
    if (same && ++calls_ % 60 != 0) return false;
    ui_ = &ui;
    widgetsRevision_ = ui.widgetsRevision();
    atlasSize_ = ui.atlas().size();
    std::vector<std::shared_ptr<const LazyPicture>> pictures = ui.scenePictures();
    const std::size_t scene = pictures.size();
    // The search needs scenePictures() in pointer order, and covers only its part, as the pictures
    // appended here are not sorted.
    for (const auto& [name, info] : ui.atlas().sprites())
        if (!info.pixels && info.picture && !info.picture->painted() &&
            !std::binary_search(pictures.begin(), pictures.begin() + std::ptrdiff_t(scene), info.picture))
            pictures.push_back(info.picture);
    offer(pictures);
    return true;
}

void PaintAhead::offer(const std::vector<std::shared_ptr<const LazyPicture>>& pictures) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)pictures;
    return;
#endif
    std::size_t queued = 0;
    {
        std::lock_guard lock(mutex_);
        for (const auto& p : pictures)
            if (p && !p->painted()) {
                queue_.push_back(p);
                ++queued;
            }
    }
    if (!queued) return;
    // The thread starts with the first unpainted picture, so without one there is none to join.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void PaintAhead::waitUntilDone() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the picture being painted has already left it.
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void PaintAhead::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        const std::shared_ptr<const LazyPicture> picture = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // Unless someone painted it already (or is: then this waits for them).
        picture->paintUnlessEver();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) done_.notify_all();
    }
}

}  // namespace vt::gl
