/*
 * Issues numbered tokens and lets each open the prompt at most once: a request records its token
 * as the outstanding one, a launch spends it, and completions go through the core's queue.
 */
#include "platform/services/review_service.h"

#include "platform/core/log.h"
#include "platform/services/service_core.h"
#include "platform/services/service_texts.h"

namespace vt {

ReviewService::ReviewService(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

void ReviewService::requestReviewFlow(std::function<void(const ReviewRequestResult&)> completed) {
    ReviewRequestResult result;
    result.errorCode = core_->settings.reviewErrorCode;
    // Counting starts at 1, so 0 stays free to mean none. A new success makes an earlier unspent
    // token stale, while a failed request leaves that earlier token usable.
    if (result.errorCode == 0) outstandingToken_ = result.info.token = ++lastToken_;
    if (completed) core_->post([completed = std::move(completed), result] { completed(result); });
}

void ReviewService::launchReviewFlow(const ReviewInfo& info, std::function<void()> completed) {
    if (!info.isValid() || info.token != outstandingToken_) {
        logWarning("services: the review flow was launched without fresh review information");
        if (completed) core_->post(std::move(completed));
        return;
    }
    // Spent before the prompt goes up, so a second launch with the same information is turned
    // away.
    outstandingToken_ = 0;
    ++launches_;
    ServiceOverlay prompt;
    prompt.kind = OverlayKind::ReviewPrompt;
    // Worded in the device's language, as the store's own prompt is.
    const ServiceTexts& words = serviceTexts();
    prompt.title = words.reviewTitle;
    prompt.message = words.reviewMessage;
    prompt.buttonText = words.reviewLater;
    prompt.closeControl = {kServiceCanvasWidth / 2 - 120, 420, 240, 88};
    core_->pushOverlay(std::move(prompt), [this, completed = std::move(completed)](const ServiceOverlay&) {
        if (completed) core_->post(completed);
    });
}

}  // namespace vt
