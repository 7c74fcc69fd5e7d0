// How an effect picker's page lays itself out at a size: whether the
// current selection stays pinned above the list, the grid of tiles, and
// whether the preview stands beside its texts.
#pragma once

#include "core/effect_picker.h"

namespace quillet {

struct EffectPickerLayout {
    static constexpr double kPinHeight = 480;
    static constexpr double kPinWidthForEffects = 540;
    static constexpr double kGridInset = 72; // list padding, scroller and group box padding
    static constexpr double kGap = 12;
    static constexpr double kSideBySide = 500;

    bool pinned = false;
    double previewWidth = 0;
    bool previewSideBySide = false;
    double gridWidth = 0;
    int columns = 1;
    double tileWidth = 0;
    double pictureHeight = 0;

    static EffectPickerLayout at(EffectPicker picker, double width, double height);
};

} // namespace quillet
