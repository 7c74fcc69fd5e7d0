/*
 * Spells the flags out as one line of text, in the order the struct declares them, with true and
 * false as words.
 */
#include "core/display_options.h"

namespace quillet {

namespace {
const char* text(bool value) { return value ? "true" : "false"; }
} // namespace

std::string DisplayOptions::description() const
{
    return std::string("DisplayOptions(reduceMotion: ") + text(reduceMotion)
        + ", reduceTransparency: " + text(reduceTransparency)
        + ", increaseContrast: " + text(increaseContrast)
        + ", differentiateWithoutColor: " + text(differentiateWithoutColor) + ")";
}

} // namespace quillet
