/*
 * Keeps one source's playback state and turns requests into flags and voices. The source's own
 * clip is only flags and a position, which AudioSystem reads and moves as a friend; one-shots live
 * in the system's list, with just their count kept here. A start on enable waits as a pending flag
 * until AudioSystem settles it, or until a play, stop, pause or one-shot request resolves it
 * sooner.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vt {
namespace {
float unitOrZero(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void AudioSource::onAttached() {
    system_ = &engine().module<AudioSystem>();
    system_->attach(*this);
    live_ = isActiveAndEnabled();
    autoPlayPending_ = live_;
}

void AudioSource::onDetached() {
    // One-shot voices hold a raw pointer to this source, so they must end while system_ is still
    // set.
    stopEverything();
    if (system_) system_->detach(*this);
    system_ = nullptr;
}

void AudioSource::onActivityChanged() {
    const bool now = isActiveAndEnabled();
    if (now == live_) return;
    live_ = now;
    if (now) {
        autoPlayPending_ = true;
    } else {
        autoPlayPending_ = false;
        stopEverything();
    }
}

// A pending automatic start survives the change, so a clip set after enabling still plays. Setting
// the same clip again does not interrupt it.
void AudioSource::setClip(SharedClip clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    clipPlaying_ = paused_ = false;
    position_ = 0;
}

void AudioSource::setVolume(float volume) {
    if (!std::isfinite(volume)) logWarning(label(), ": volume ", volume, " is not a number; using 0");
    volume_ = unitOrZero(volume);
}

void AudioSource::play() {
    // Without this, the next settle would restart the clip from zero.
    autoPlayPending_ = false;
    if (canPlay("play", clip_)) startClip();
}

void AudioSource::stop() {
    autoPlayPending_ = false;
    stopEverything();
}

void AudioSource::pause() {
    // Settling first lets a pause right after enabling hold the clip at 0; otherwise the later
    // start would clear the pause.
    settleAutoPlay();
    if (clipPlaying_) paused_ = true;
}

void AudioSource::resume() { paused_ = false; }

void AudioSource::playOneShot(SharedClip clip, float volumeScale) {
    settleAutoPlay();
    if (!canPlay("playOneShot", clip) || !system_) return;
    system_->startOneShot(*this, std::move(clip), unitOrZero(volumeScale));
}

bool AudioSource::isPlaying() const {
    // A source whose destroy is pending is already silent to its callers.
    if (isBeingDestroyed()) return false;
    return (clipPlaying_ && !paused_) || oneShots_ > 0 || autoPlayDue();
}

bool AudioSource::canPlay(const char* what, const SharedClip& clip) const {
    if (!isActiveAndEnabled()) {
        logWarning(label(), ": ", what, " on a source that is not active; nothing plays");
        return false;
    }
    if (!clip) {
        logWarning(label(), ": ", what, " with no clip; nothing plays");
        return false;
    }
    return !clip->empty();
}

bool AudioSource::autoPlayDue() const {
    return autoPlayPending_ && playOnEnable_ && clip_ && !clip_->empty() && isActiveAndEnabled();
}

void AudioSource::settleAutoPlay() {
    if (!autoPlayPending_) return;
    // Read before the flag is cleared, because autoPlayDue() tests it. A start that is not due now
    // is dropped, not retried.
    const bool due = autoPlayDue();
    autoPlayPending_ = false;
    if (due) startClip();
}

void AudioSource::startClip() {
    clipPlaying_ = true;
    paused_ = false;
    position_ = 0;
}

void AudioSource::stopEverything() {
    clipPlaying_ = paused_ = false;
    position_ = 0;
    if (system_) system_->endOneShots(*this);
}

std::string AudioSource::label() const { return "audio source on '" + object().name() + "'"; }

}  // namespace vt
