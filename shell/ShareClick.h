#pragma once
// The end popup's share button: removes the rectangle advert, then shows the share sheet with the
// shell's localised message (every "[POINT]" replaced by the run's score, then every "[LINK]" by
// the store page address of the service settings), a picture of the screen as it was at the click
// and the popover at the last pointer position. Only the score and the configured address are
// put into the text. The completion only logs the result.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/services/share_sheet.h"

namespace velotrax {

class MainManager;

class ShareClick : public vt::Behaviour {
public:
    ShareClick();
    std::string_view typeName() const override { return "ShareClick"; }

    void onStarted() override;
    void OnClick();
    void ShareScreenShotOnSocialNetwork();
    void FinishedSharing(vt::ShareResult result);

    // The share message for a template, a score and a store address.
    static std::string shareText(std::string_view templ, long long score, std::string_view link);

private:
    vt::Ref<MainManager> m_MainManager;
};

}  // namespace velotrax
