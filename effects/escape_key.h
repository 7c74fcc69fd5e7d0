// The Esc hot key of whoever shows something Esc may end: the stage holds
// one, the break cover another. Releases its registration when it goes.
#pragma once

#include <string>

#include "signals/hot_key.h"

namespace quillet {

class EscapeKey {
public:
    EscapeKey(HotKeys& system, std::uint32_t id, std::string name) : hotKey(system, id, std::move(name)) {}

    HotKey hotKey;
};

} // namespace quillet
