#pragma once
// The end popup's share button: removes the rectangle advert, then shows the share sheet with the
// shell's localised message (every "[POINT]" replaced by the run's score, then every "[LINK]" by
// the store page address of the service settings), a picture of the screen as it was at the click
// and the popover at the last pointer position. Only the score and the configured address are
// put into the text. The completion only logs the result. Like the other shell buttons, a click
// that arrives before its start pass (the frame the end popup appears) takes the manager itself.
#include <string>
#include <string_view>

#include "platform/services/share_sheet.h"
#include "shell/ClickHandler.h"

namespace velotrax {

class ShareClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "ShareClick"; }

    void OnClick() override;
    void ShareScreenShotOnSocialNetwork();
    void FinishedSharing(vt::ShareResult result);

    // The share message for a template, a score and a store address.
    static std::string shareText(std::string_view templ, long long score, std::string_view link);
};

}  // namespace velotrax
