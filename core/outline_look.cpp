#include "core/outline_look.h"

namespace quillet {

static_assert(allCases<OutlineLook>().size() == 10);
static_assert(fromString<OutlineLook>("sapphire") == OutlineLook::sapphire);

} // namespace quillet
