// The measures of the chime page that depend on the space it gets and on
// the shown chime: whether the header stays put, how wide the row pictures
// are, and which rows carry a line above them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ChimePickerLayout {
    // From this page height on the header stays above the scrolling list.
    static constexpr double kTallHeight = 480;
    // The list's side paddings and the scroller: 20 + 6 + 14 + 32.
    static constexpr double kListInset = 72;
    static constexpr double kTrackMinimum = 96;
    static constexpr double kTrackMaximum = 190;

    static bool isTall(double pageHeight) { return pageHeight >= kTallHeight; }
    // Never below 0.
    static double listWidth(double pageWidth);
    static double trackWidth(double listWidth);
    // Row `index` of a card whose sounds are `ids`: a line above it unless it
    // is the first row, the shown sound's row or the row just below that.
    static bool hasDivider(const std::vector<std::string>& ids, std::size_t index,
        const std::optional<std::string>& shownID);
};

} // namespace quillet
