#include "core/notch_preview.h"

namespace quillet {

static_assert(toString(NotchPreview::Effect::line) == "line");

} // namespace quillet
