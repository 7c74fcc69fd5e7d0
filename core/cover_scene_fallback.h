// The scene a cover effect plays as when its photo of the screen could not be
// had: the same effect drawn without a photo.
#pragma once

#include "core/scene_variant.h"

namespace quillet {

struct CoverSceneFallback {
    CoverSceneFallback() = delete;

    static constexpr int kStillBit = 0x01;

    // The variant as one number: the kind's index in the upper bits, the
    // Reduce Motion form in the lowest.
    static int code(const SceneVariant& variant);
    static SceneVariant variant(int code);
    // Real glass to painted glass and fog over a photo to plain fog, each
    // keeping the Reduce Motion bit; the real ripple (exactly its code) to
    // the drawn ripple. Any other code stays.
    static int photoless(int code);
    static SceneVariant photoless(const SceneVariant& variant);
};

} // namespace quillet
