/*
 * Picks a configured address by language name and hands it to the system to open.
 */
#include "shell/MoreClick.h"

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/services/platform_services.h"

namespace velotrax {

// The comparison is exact and case-sensitive, so "japanese" or an empty name gets the default
// address.
std::string moreGamesAddress(std::string_view language) {
    const vt::ServiceSettings& settings = vt::engine().module<vt::PlatformServices>().settings();
    if (language == "Japanese") return settings.moreGamesJapaneseAddress;
    if (language == "Turkish") return settings.moreGamesTurkishAddress;
    return settings.moreGamesDefaultAddress;
}

MoreClick::MoreClick() { expose("OnClick", &MoreClick::OnClick); }

void MoreClick::OnClick() { vt::openUrl(moreGamesAddress(vt::deviceLanguage())); }

}  // namespace velotrax
