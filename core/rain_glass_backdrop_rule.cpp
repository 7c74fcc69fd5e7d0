/*
 * Chooses per frame between reusing, drawing and skipping the picture, remembering the previous
 * record and the drawn one.
 */
#include "core/rain_glass_backdrop_rule.h"

namespace quillet {

RainGlassBackdropRule::Verdict RainGlassBackdropRule::decide(
    const RainGlassUniforms& record, Size target, std::optional<Size> picture, const Make& make)
{
    if (picture && shows_ && *shows_ == record && *picture == target) {
        last_ = record;
        return Verdict::reuse;
    }
    if (last_ && *last_ == record) {
        if (!picture && make)
            picture = make();
        if (picture && *picture == target) {
            // Set before the caller has drawn, so a failed drawing needs forget() or later frames
            // get reuse.
            shows_ = record;
            last_ = record;
            return Verdict::drawNow;
        }
    }
    last_ = record;
    return Verdict::doWithout;
}

} // namespace quillet
