/*
 * Matches each control to the marker's state, touching only those that differ; an unset marker
 * counts as not playing.
 */
#include "content/ShowWhilePlaying.h"

#include "platform/core/object.h"

namespace velotrax::content {

void ShowWhilePlaying::apply() {
    const vt::SceneObject* marker = playingMarker.get();
    const bool playing = marker && marker->activeInHierarchy();
    for (const auto& c : controls)
        if (vt::SceneObject* o = c.get(); o && o->activeSelf() != playing) o->setActive(playing);
}

}  // namespace velotrax::content
