// What a GL effect test draws one surface with: a GPU of its own and its
// pipeline, a manual link time, the show's clock and one screen with the pill.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <utility>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/shader_effect_surface.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"

namespace quillet::testing {

struct SurfaceRig {
    using MakePipeline = std::shared_ptr<const EffectPipeline> (*)(EffectGPU&);

    std::unique_ptr<EffectGPU> gpu;
    std::shared_ptr<const EffectPipeline> pipeline;
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock;
    EffectScreen screen;

    // The GPU from `library` and, where there is one, the pipeline; a 640 x 480 screen.
    void prepare(ShaderLibrary library, std::uint32_t displayID, MakePipeline makePipeline)
    {
        gpu = EffectGPU::make(std::move(library));
        clock = std::make_unique<EffectClock>(manual.clock()->date());
        screen.displayID = displayID;
        screen.place = OverlayPlace::withPill(640, 480);
        if (gpu)
            pipeline = makePipeline(*gpu);
    }
    ShaderEffectSurface::Timing timing() { return {manual.schedule(), manual.clock()}; }
    // The drawable at `seconds` into the show.
    QImage frameAt(ShaderEffectSurface& surface, double seconds)
    {
        clock->setStart(manual.clock()->date().plusSeconds(-seconds));
        surface.renderFrame();
        currentGL().glFinish();
        return surface.readDrawable();
    }
};

} // namespace quillet::testing
