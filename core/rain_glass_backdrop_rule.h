// When rain on real glass may draw its still parts (photo, mist, fog, haze,
// dim, melt) into a picture and read them back: only once a frame's record
// is the same as the one before, and for as long as it stays the same.
// Records are compared with their `backdrop` lane at 0.
#pragma once

#include <functional>
#include <optional>

#include "core/rain_glass_uniforms.h"

namespace quillet {

class RainGlassBackdropRule {
public:
    enum class Verdict { drawNow = 0, reuse = 1, doWithout = 2 };
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // Makes the picture; its size, or none when it cannot be made.
    using Make = std::function<std::optional<Size>()>;

    // This frame's verdict for a target of `target` pixels; `picture` is the
    // picture's size when one exists. A picture of another size is never
    // drawn into or read.
    Verdict decide(const RainGlassUniforms& record, Size target, std::optional<Size> picture, const Make& make);
    // The picture could not be drawn: the next steady frame draws it again.
    void forget() { shows_.reset(); }

    const std::optional<RainGlassUniforms>& shows() const { return shows_; }

private:
    std::optional<RainGlassUniforms> shows_;
    std::optional<RainGlassUniforms> last_;
};

} // namespace quillet
