#include "signals/system_video.h"

namespace quillet {

bool SystemVideo::isPlaying() const { return false; }

} // namespace quillet
