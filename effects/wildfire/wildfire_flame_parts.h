// One screen's ready-made flames: the pages as an array texture, the cards'
// small target, its bright part and its two glows added into one at an
// eighth of the size, and the gathered flames as seen, which the composite
// reads. Main thread, with a context of the effects current.
#pragma once

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/wildfire.h"
#include "core/wildfire_flame_cards.h"
#include "core/wildfire_flame_layout.h"
#include "effects/effect_argument_table.h"
#include "effects/effect_frames.h"
#include "effects/wildfire/wildfire_gpu.h"

class QOpenGLFunctions_3_3_Core;

namespace quillet {

class WildfireFlameParts {
public:
    // None when a texture cannot be made or the pages are not of one size.
    static std::unique_ptr<WildfireFlameParts> make(QOpenGLFunctions_3_3_Core& gl, const std::vector<QImage>& pages,
        Wildfire::Size pixels, double gatherScale);
    ~WildfireFlameParts();
    WildfireFlameParts(const WildfireFlameParts&) = delete;
    WildfireFlameParts& operator=(const WildfireFlameParts&) = delete;

    // The cards of the frame into the small flames, their glows and the
    // gathered flames; false gives the frame up.
    bool draw(QOpenGLFunctions_3_3_Core& gl, EffectFrame& frame, const WildfireGPU& gpu,
        const std::vector<WildfireFlameCards::Card>& cards, unsigned blackbody);
    // Called with a pass's name once it is recorded; see WildfireRenderer.
    void watchPasses(std::function<void(const char*)> watcher) { watcher_ = std::move(watcher); }
    // The glows, added, at 3 and the gathered flames at 5.
    void bind(EffectArgumentTable& table) const;

    const std::vector<WildfireFlameLayout::Copy>& copies() const { return copies_; }
    Wildfire::Size pagesSize() const { return pagesSize_; }
    Wildfire::Size gatheredSize() const { return gathered_.size; }
    double aspect() const { return aspect_; }
    // The part of a cell any page covers: left, bottom, right, top, y up.
    const std::array<float, 4>& coveredPart() const { return covered_; }
    int cardsDrawn() const { return cardsDrawn_; }
    std::int64_t bytes() const;

private:
    struct Target {
        unsigned name = 0;
        Wildfire::Size size;
    };
    WildfireFlameParts() = default;
    void release(QOpenGLFunctions_3_3_Core& gl);

    unsigned pages_ = 0;
    unsigned cells_ = 0; // each cell's covered part, 66 × pages
    Wildfire::Size pixels_;
    Wildfire::Size pagesSize_;
    int layers_ = 0;
    Target small_, bright_, near_, scratch_, gathered_;
    std::vector<WildfireFlameLayout::Copy> copies_;
    double aspect_ = 1;
    std::array<float, 4> covered_ {0, 0, 1, 1};
    int cardsDrawn_ = 0;
    std::function<void(const char*)> watcher_;
    void passDone(const char* name) const
    {
        if (watcher_)
            watcher_(name);
    }
};

} // namespace quillet
