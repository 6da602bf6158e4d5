#pragma once
// Sprite pictures painted on a thread of the drawer's own before the interface first shows them,
// so that the frame that opens a panel or loads a scene does not stop to paint its pictures (10 to
// 20 ms for a scene's worth). Only a drawer does this: a run that draws nothing paints nothing.
// A picture the interface needs before its turn is painted by whoever asks first; the other
// waits for it or finds it done. A picture stays painted until the drawer uploads it, which
// drops its pixels.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vt {
class LazyPicture;
class UiRoot;
}  // namespace vt

namespace vt::gl {

class PaintAhead {
public:
    PaintAhead() = default;
    // Finishes the picture in hand and drops the rest.
    ~PaintAhead();
    PaintAhead(const PaintAhead&) = delete;
    PaintAhead& operator=(const PaintAhead&) = delete;

    // Queues the never painted pictures of the interface's scene (its sprites, shown or hidden),
    // then the rest of its atlas's, so a scene loaded later finds its pictures painted. Cheap
    // unless widgets came or went or the atlas grew since the last call (and every 60th call, for
    // sprites that changed their name), so it may be called every frame; true when it looked.
    // (Uploading every picture as it is painted would cost more: a GPU copy with its smaller
    // levels is a third larger than the pixels, and most of a scene's pictures are its hidden
    // panels'.)
    bool offer(const UiRoot& ui);
    // Queues those of the pictures that were never painted.
    void offer(const std::vector<std::shared_ptr<const LazyPicture>>& pictures);
    // Until every queued picture is painted.
    void waitUntilDone();

private:
    void run();

    const UiRoot* ui_ = nullptr;
    uint64_t widgetsRevision_ = 0;
    std::size_t atlasSize_ = 0;
    unsigned calls_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<const LazyPicture>> queue_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace vt::gl
