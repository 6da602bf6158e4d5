#pragma once
// The stand-in for the store's in-app review: a request that completes with an error code (a
// setting; 0 is success) and the review information, and a launch that shows a "rate this game"
// overlay and completes when it closes. Information from a failed request, or used once already,
// launches nothing and completes at once (with a warning).
#include <cstdint>
#include <functional>
#include <memory>

namespace vt {

namespace detail { class ServiceCore; }

struct ReviewInfo {
    uint64_t token = 0;  // 0: none
    bool isValid() const { return token != 0; }
};

struct ReviewRequestResult {
    int errorCode = 0;
    ReviewInfo info;
};

class ReviewService {
public:
    explicit ReviewService(std::shared_ptr<detail::ServiceCore> core);

    void requestReviewFlow(std::function<void(const ReviewRequestResult&)> completed);
    void launchReviewFlow(const ReviewInfo& info, std::function<void()> completed);
    int launchCount() const { return launches_; }

private:
    std::shared_ptr<detail::ServiceCore> core_;
    uint64_t lastToken_ = 0;
    uint64_t outstandingToken_ = 0;
    int launches_ = 0;
};

}  // namespace vt
