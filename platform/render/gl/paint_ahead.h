#pragma once
// Sprite pictures painted on a thread of the drawer's own before the interface first shows them,
// so that the frame that opens a panel or loads a scene does not stop to paint its pictures (10 to
// 20 ms for a scene's worth). Only a drawer does this: a run that draws nothing paints nothing.
// A picture the interface needs before its turn is painted by whoever asks first; the other
// waits for it or finds it done. The drawer takes the painted pictures and uploads those its
// scene may show, which drops their pixels; with a lead, the painter waits while that many
// painted pictures are not taken yet.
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
    // `lead` 0: no limit (whoever takes nothing finds every picture painted and held).
    explicit PaintAhead(std::size_t lead = 0) : lead_(lead) {}
    // Finishes the picture in hand and drops the rest.
    ~PaintAhead();
    PaintAhead(const PaintAhead&) = delete;
    PaintAhead& operator=(const PaintAhead&) = delete;

    // Queues the never painted pictures of the interface's scene (its sprites, shown or hidden),
    // then the rest of its atlas's, so a scene loaded later finds its pictures painted. Cheap
    // unless widgets came or went or the atlas grew since the last call (and every 60th call, for
    // sprites that changed their name), so it may be called every frame; true when it looked.
    bool offer(const UiRoot& ui);
    // Queues those of the pictures that were never painted.
    void offer(const std::vector<std::shared_ptr<const LazyPicture>>& pictures);
    // The pictures painted here since the last call (a picture painted by someone else first is
    // not among them), making room for the painter.
    std::vector<std::shared_ptr<const LazyPicture>> takePainted();
    // Until every queued picture is painted (with a lead, someone must take them meanwhile).
    void waitUntilDone();

private:
    void run();

    const std::size_t lead_;
    const UiRoot* ui_ = nullptr;
    uint64_t widgetsRevision_ = 0;
    std::size_t atlasSize_ = 0;
    unsigned calls_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<const LazyPicture>> queue_;
    std::vector<std::shared_ptr<const LazyPicture>> painted_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace vt::gl
