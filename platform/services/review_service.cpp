#include "platform/services/review_service.h"

#include "platform/core/log.h"
#include "platform/services/service_core.h"

namespace vt {

ReviewService::ReviewService(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

void ReviewService::requestReviewFlow(std::function<void(const ReviewRequestResult&)> completed) {
    ReviewRequestResult result;
    result.errorCode = core_->settings.reviewErrorCode;
    if (result.errorCode == 0) outstandingToken_ = result.info.token = ++lastToken_;
    if (completed) core_->post([completed = std::move(completed), result] { completed(result); });
}

void ReviewService::launchReviewFlow(const ReviewInfo& info, std::function<void()> completed) {
    if (!info.isValid() || info.token != outstandingToken_) {
        logWarning("services: the review flow was launched without fresh review information");
        if (completed) core_->post(std::move(completed));
        return;
    }
    outstandingToken_ = 0;
    ++launches_;
    ServiceOverlay prompt;
    prompt.kind = OverlayKind::ReviewPrompt;
    prompt.title = "Rate this game";
    prompt.message = "Enjoying the ride? Tap a star to rate it.";
    prompt.buttonText = "Not now";
    prompt.closeControl = {kServiceCanvasWidth / 2 - 120, 420, 240, 88};
    core_->pushOverlay(std::move(prompt), [this, completed = std::move(completed)](const ServiceOverlay&) {
        if (completed) core_->post(completed);
    });
}

}  // namespace vt
