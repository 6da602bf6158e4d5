#pragma once
// Sprite pictures painted on a thread of the drawer's own before the interface first shows them,
// so that the frame that opens a panel or loads a scene does not stop to paint its pictures (10 to
// 20 ms for a scene's worth). Only a drawer does this: a run that draws nothing paints nothing.
// A picture the interface needs before its turn is painted by whoever asks first; the other
// waits for it or finds it done. The drawer takes the painted pictures, uploads them and drops
// their pixels; with a lead, the painter waits while that many painted pictures are not taken
// yet, so their pixels are never all held at once.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vt {
class LazyPicture;
class SpriteAtlas;
}  // namespace vt

namespace vt::gl {

class PaintAhead {
public:
    // `lead` 0: no limit (whoever takes nothing finds every picture painted and held).
    explicit PaintAhead(std::size_t lead = 0) : lead_(lead) {}
    // Finishes the picture in hand and drops the rest.
    ~PaintAhead();
    PaintAhead(const PaintAhead&) = delete;
    PaintAhead& operator=(const PaintAhead&) = delete;

    // Queues the atlas's pictures that were never painted. Cheap when the atlas has not grown
    // since the last call, so it may be called every frame.
    void offer(const SpriteAtlas& atlas);
    // The pictures painted here since the last call (a picture painted by someone else first is
    // not among them), making room for the painter.
    std::vector<std::shared_ptr<const LazyPicture>> takePainted();
    // Until every queued picture is painted (with a lead, someone must take them meanwhile).
    void waitUntilDone();

private:
    void run();

    const std::size_t lead_;
    const SpriteAtlas* atlas_ = nullptr;
    std::size_t offered_ = 0;  // the atlas's size when last offered
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<const LazyPicture>> queue_;
    std::vector<std::shared_ptr<const LazyPicture>> painted_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace vt::gl
