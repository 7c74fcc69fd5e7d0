#include "core/companion.h"

namespace quillet {

static_assert(allCases<Companion>().size() == 18);
static_assert(fromString<Companion>("quillet") == Companion::quillet);

} // namespace quillet
