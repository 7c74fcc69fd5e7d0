/*
 * Works from the page's size down to a tile, each value feeding the next.
 */
#include "core/effect_picker_layout.h"

#include <algorithm>

namespace quillet {

EffectPickerLayout EffectPickerLayout::at(EffectPicker picker, double width, double height)
{
    EffectPickerLayout l;
    l.pinned = height >= kPinHeight && !(picker == EffectPicker::screenEffect && width < kPinWidthForEffects);
    // Inside the scroll view the scroller's 14 are taken off as well.
    l.previewWidth = std::max(0.0, width - (l.pinned ? 40.0 : 54.0));
    l.previewSideBySide = l.previewWidth >= kSideBySide;
    l.gridWidth = std::max(0.0, width - kGridInset);
    l.columns = quillet::columns(picker, l.gridWidth);
    // A look page 600 wide has a grid of 528 and three columns: (528 - 24) / 3 = 168 per tile,
    // with a picture 56 high.
    l.tileWidth = std::max(0.0, (l.gridWidth - kGap * (l.columns - 1)) / l.columns);
    l.pictureHeight = l.tileWidth / (picker == EffectPicker::look ? 3.0 : 1.6);
    return l;
}

} // namespace quillet
