#pragma once
// Sprite pictures painted on a thread of the drawer's own before the interface first shows them,
// so that the frame that opens a panel or loads a scene does not stop to paint its pictures (10 to
// 20 ms for a scene's worth). Only a drawer does this: a run that draws nothing paints nothing.
// A picture the interface needs before its turn is painted by whoever asks first; the other
// waits for it or finds it done.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace vt {
class LazyPicture;
class SpriteAtlas;
}  // namespace vt

namespace vt::gl {

class PaintAhead {
public:
    PaintAhead() = default;
    // Finishes the picture in hand and drops the rest.
    ~PaintAhead();
    PaintAhead(const PaintAhead&) = delete;
    PaintAhead& operator=(const PaintAhead&) = delete;

    // Queues the atlas's pictures that are not painted yet. Cheap when the atlas has not grown
    // since the last call, so it may be called every frame.
    void offer(const SpriteAtlas& atlas);
    // Until every queued picture is painted.
    void waitUntilDone();

private:
    void run();

    const SpriteAtlas* atlas_ = nullptr;
    std::size_t offered_ = 0;  // the atlas's size when last offered
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<const LazyPicture>> queue_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace vt::gl
