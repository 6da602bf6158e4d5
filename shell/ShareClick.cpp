#include "shell/ShareClick.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "shell/MainManager.h"

namespace velotrax {
namespace {

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

std::string ShareClick::shareText(std::string_view templ, long long score, std::string_view link) {
    std::string text(templ);
    // Points first: the address is only ever the configured one and is not searched again.
    replaceAll(text, "[POINT]", std::to_string(score));
    replaceAll(text, "[LINK]", link);
    return text;
}

void ShareClick::OnClick() {
    vt::logInfo("Share Click");
    m_MainManager->HideRectAd();
    ShareScreenShotOnSocialNetwork();
}

void ShareClick::ShareScreenShotOnSocialNetwork() {
    vt::PlatformServices& services = engine().module<vt::PlatformServices>();
    vt::ShareRequest request;
    request.text = shareText(m_MainManager->strShare, m_MainManager->iScore, services.settings().storePageAddress);
    // The frame as it is now; with no drawer (headless) there is no picture and only the text goes.
    vt::Image screen = engine().module<vt::RenderWorld>().captureScreen();
    if (!screen.empty()) request.image = {screen.width, screen.height, std::move(screen.rgba)};
    request.popoverPoint = engine().module<vt::Input>().pointerPosition();
    vt::Ref<ShareClick> self(this);
    services.shareSheet().show(request, [self](vt::ShareResult result) {
        if (ShareClick* live = self.get()) live->FinishedSharing(result);
    });
}

void ShareClick::FinishedSharing(vt::ShareResult result) {
    vt::logInfo("Finished sharing");
    vt::logInfo("Share Result = ", vt::shareResultName(result));
}

}  // namespace velotrax
