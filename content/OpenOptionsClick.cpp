/*
 * Passes the exposed OnClick to one process-wide function that the host sets.
 */
#include "content/OpenOptionsClick.h"

#include "platform/core/log.h"

namespace velotrax::content {
namespace {
// Built on first use, so it is ready whenever a setter or click arrives.
std::function<void()>& opener() {
    static std::function<void()> f;
    return f;
}
}  // namespace

OpenOptionsClick::OpenOptionsClick() { expose("OnClick", &OpenOptionsClick::OnClick); }

void OpenOptionsClick::OnClick() { requestOptionsScreen(); }

void setOptionsScreenOpener(std::function<void()> f) { opener() = std::move(f); }

void requestOptionsScreen() {
    // Calling an empty std::function would throw.
    if (opener())
        opener()();
    else
        vt::logInfo("options: this host has no options screen (the window game has)");
}

}  // namespace velotrax::content
