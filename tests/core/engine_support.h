// What the engine tests share: readable failure output for our values and the
// events of a call as their log texts.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/focus_engine.h"

namespace quillet {

inline void PrintTo(const Duration& d, std::ostream* os) { *os << d.toString(); }
inline void PrintTo(const WallDate& d, std::ostream* os) { *os << d.toString(); }
inline void PrintTo(const TimerSnapshot& s, std::ostream* os) { *os << s.encoded(); }

using Texts = std::vector<std::string>;

inline Duration secs(std::int64_t s) { return Duration::seconds(s); }

inline Texts texts(const FocusEvents& events)
{
    Texts out;
    for (const auto& e : events)
        out.push_back(e.toString());
    return out;
}

} // namespace quillet
