// The screens' frames with their order left out, so that a list given back
// in another order does not count as a change of screens.
#pragma once

#include <QRect>

#include <set>
#include <tuple>
#include <vector>

namespace quillet {

using BreakCoverFrameSet = std::set<std::tuple<int, int, int, int>>;

BreakCoverFrameSet breakCoverFrameSet(const std::vector<QRect>& frames);

} // namespace quillet
