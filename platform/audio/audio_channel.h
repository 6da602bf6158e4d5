#pragma once

namespace vt {

// Which of the player's two level controls scales a source: effects unless it is marked as music.
enum class AudioChannel : unsigned char { Effects, Music };

}  // namespace vt
