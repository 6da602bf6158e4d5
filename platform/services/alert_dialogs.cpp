/*
 * Builds the dialog's overlay and pushes it to the service core with a callback that posts the
 * game's completion.
 */
#include "platform/services/alert_dialogs.h"

#include "platform/core/log.h"
#include "platform/services/service_core.h"

namespace vt {

AlertDialogs::AlertDialogs(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

void AlertDialogs::show(const std::string& title, const std::string& message, const std::string& buttonText,
                        Completion completed) {
    ServiceOverlay dialog;
    dialog.kind = OverlayKind::AlertDialog;
    dialog.title = title;
    dialog.message = message;
    dialog.buttonText = buttonText;
    if (dialog.buttonText.empty()) {
        logWarning("services: alert '", title, "' has no button text; using \"OK\"");
        dialog.buttonText = "OK";
    }
    // Taking off 120, half the width of 240, centres the button.
    dialog.closeControl = {kServiceCanvasWidth / 2 - 120, 420, 240, 88};
    // The button text is copied out of the overlay because the posted call runs later, when the
    // reference may no longer be valid.
    core_->pushOverlay(std::move(dialog), [this, completed = std::move(completed)](const ServiceOverlay& o) {
        if (completed) core_->post([completed, button = o.buttonText] { completed(button); });
    });
}

}  // namespace vt
