// The four accessibility display flags every view and service reads.
#pragma once

#include <string>

namespace quillet {

struct DisplayOptions {
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    bool differentiateWithoutColor = false;

    bool operator==(const DisplayOptions&) const = default;

    // "DisplayOptions(reduceMotion: true, reduceTransparency: false, ...)",
    // the text of the "Display options changed" log line.
    std::string description() const;
};

} // namespace quillet
