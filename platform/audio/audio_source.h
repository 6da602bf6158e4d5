#pragma once
// An audio source: a component that plays one clip (optionally looping) and any number of
// one-shot sounds on top, at its own volume and under the master volume.
//
// - isPlaying() is true while its clip plays or any of its one-shots is still sounding; a paused
//   clip does not count. Playback moves in real time (the frame's unscaled time), so sound goes on
//   while game time is frozen.
// - play() starts the clip from the beginning; stop() ends the clip and the one-shots; pause()
//   holds the clip (one-shots go on) until resume().
// - playOnEnable starts the clip whenever the source becomes active and enabled (including the
//   first time); the start waits until the build that made it is done, so the clip may be set
//   after the component is added.
// - A source that is deactivated, disabled or destroyed stops everything at once.
// - volume and one-shot scales are clamped to [0, 1]; a one-shot sounds at volume x scale, read
//   live, so turning a source down also quiets what it is already playing.
// - Playing with no clip, or on a source that is not active, plays nothing and logs a warning.
#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"

namespace vt {

class AudioSystem;

class AudioSource final : public Component {
public:
    const SharedClip& clip() const { return clip_; }
    // A different clip ends the current clip's playback (its position means nothing for another).
    void setClip(SharedClip clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loops() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    bool muted() const { return mute_; }
    void setMute(bool on) { mute_ = on; }
    AudioChannel channel() const { return channel_; }
    void setChannel(AudioChannel channel) { channel_ = channel; }
    bool playsOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }

    void play();
    void stop();
    void pause();
    void resume();
    void playOneShot(SharedClip clip, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return clipPlaying_ && paused_; }
    // Seconds into the clip (0 when it is not playing).
    double clipTime() const { return clipPlaying_ ? position_ : 0.0; }
    // One-shots still sounding.
    int oneShotCount() const { return oneShots_; }
    // What the mix multiplies this source's sounds by, before the master volume.
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

private:
    friend class AudioSystem;
    void onAttached() override;
    void onDetached() override;
    void onActivityChanged() override;
    bool canPlay(const char* what, const SharedClip& clip) const;
    bool autoPlayDue() const;
    // The pending start of playOnEnable, now that the build is over.
    void settleAutoPlay();
    void startClip();
    void stopEverything();
    std::string label() const;

    AudioSystem* system_ = nullptr;
    SharedClip clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    AudioChannel channel_ = AudioChannel::Effects;
    bool playOnEnable_ = false;

    bool live_ = false;  // active and enabled, as last seen
    bool autoPlayPending_ = false;
    bool clipPlaying_ = false;
    bool paused_ = false;
    double position_ = 0;  // seconds into clip_
    int oneShots_ = 0;
};

}  // namespace vt
