/*
 * Builds one screen's snowfall and drives it frame by frame. The shader surface calls back into a
 * shared Steps: writeUniforms stores the frame's record, advances the thinning and lets the veil
 * add its part, while drawMarks draws the flake layers from the record stored last. The stage
 * itself handles the show's turning points, start and exit, by telling the veil the time directly.
 */
#include "effects/snowfall/snowfall_stage.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QVBoxLayout>

#include <algorithm>

#include "core/enum_names.h"
#include "core/snowfall_layer.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

ShaderEffectSurface::Quality SnowfallStage::quality() { return {0.6, 30}; }

std::shared_ptr<SnowfallStage> SnowfallStage::make(EffectGPU& gpu, const EffectScreen& screen, EffectClock& clock,
    Context context, SnowfallVeil::Backdrop backdrop, ShaderEffectSurface::Timing timing)
{
    auto marks = gpu.makeRenderPipeline(
        "snowfallMarkVertex", "snowfallMarkFragment", EffectPixelFormat::r32Uint, EffectBlend::none);
    auto snow = marks ? gpu.makeRenderPipeline(
                            "effectVertex", "snowfallFragment", EffectPixelFormat::rgba16Float, EffectBlend::none)
                      : nullptr;
    if (!marks || !snow)
        return nullptr;

    auto steps = std::make_shared<Steps>();
    steps->context = context;
    // Thinning runs just for a moving show at default strength and pace with no head start; any
    // other context keeps the thinning state it began with.
    steps->thins = context.strength == 1 && context.pace == 1 && context.headStart == 0 && !context.still;
    steps->marks = marks;
    steps->clock = &clock;
    steps->veil = SnowfallVeil::make(gpu, context.showsVeil, context.still, std::move(backdrop));
    if (!steps->veil)
        return nullptr;

    ShaderEffectSurface::Recipe recipe;
    recipe.name = nameFor(context.still);
    recipe.pipeline = snow;
    recipe.quality = quality();
    // The callbacks hold Steps by shared pointer, so it outlives the stage if the surface or its
    // recipe does. Steps holds no pointer back to the surface, which would make a cycle.
    recipe.draw = [steps](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        steps->writeUniforms(frame, begun, table);
    };
    recipe.scratch = ShaderScratch {EffectPixelFormat::r32Uint, 0,
        [steps](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
            steps->drawMarks(frame, begun, table);
        },
        0};
    // Copied before timing is moved into the surface, because refresh() needs the same clock
    // later.
    FocusClockPtr host = timing.clock;
    auto shader = ShaderEffectSurface::make(gpu, screen, clock, std::move(recipe), std::move(timing));
    if (!shader)
        return nullptr;

    std::shared_ptr<SnowfallStage> stage(new SnowfallStage);
    stage->steps_ = std::move(steps);
    stage->shader_ = std::move(shader);
    stage->clock_ = &clock;
    stage->host_ = std::move(host);
    // The view starts without a parent and belongs to the stage until a window adopts it. The
    // QPointer turns null if that window deletes it, so the destructor cannot delete it twice.
    auto* view = new QWidget;
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setAttribute(Qt::WA_NoSystemBackground);
    view->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stage->shader_->view());
    view->resize(int(std::lround(screen.place.width)), int(std::lround(screen.place.height)));
    stage->view_ = view;
    return stage;
}

SnowfallStage::~SnowfallStage()
{
    // The shader surface and its view go first; then ours, unless a window
    // took it.
    shader_.reset();
    if (view_ && !view_->parent())
        delete view_.data();
}

void SnowfallStage::start()
{
    shader_->start();
    refresh();
}

// The veil stops stepping once its look has settled. This refresh hands it the exit and sets it
// stepping again; without it a settled veil would not follow the exit.
void SnowfallStage::leavingChanged() { refresh(); }

void SnowfallStage::stop() { shader_->stop(); }

void SnowfallStage::refresh()
{
    if (!clock_ || !host_)
        return;
    const WallDate now = host_->date();
    // Clamped because the show's start can lie ahead of the clock's now; the veil then sees second
    // 0 and not a negative time.
    const double seconds = std::max(0.0, now.secondsSince(clock_->start()));
    std::optional<double> leaving;
    double duration = 0;
    if (const auto& exit = clock_->leaving()) {
        leaving = std::max(0.0, now.secondsSince(exit->start));
        duration = exit->duration;
    }
    steps_->veil->refresh(seconds, leaving, duration);
}

void SnowfallStage::Steps::writeUniforms(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table)
{
    SnowfallUniforms::Inputs in;
    in.width = frame.size.width();
    in.height = frame.size.height();
    in.headroom = frame.headroom;
    in.pixelsPerPoint = frame.pixelsPerPoint;
    in.time = frame.time;
    in.leaving = frame.leaving;
    in.leavingDuration = frame.leavingDuration;
    in.still = context.still;
    in.strength = context.strength;
    in.pace = context.pace;
    in.headStart = context.headStart;
    const SnowfallUniforms uniforms = SnowfallUniforms::make(in);
    if (const auto address = begun.uploads->uploadOne(uniforms.rows))
        table.setAddress(*address, 0);
    // Kept for drawMarks, which draws nothing until a first record exists.
    lastUniforms = uniforms;

    if (thins) {
        // The previous value goes back in, so the new strain can depend on the one before. The
        // larger of this and the clock's strain then drives the thinning, while the log names the
        // surface's own.
        ownStrain = frame.load.strain(ownStrain);
        const MacStrain clockStrain = clock ? clock->strain() : MacStrain::none;
        const MacStrain strain = std::max(clockStrain, ownStrain);
        const double h = SnowfallUniforms::flakeTime(in);
        if (thinning.update(strain, h, uniforms.crossingTime()))
            qCInfo(Log::effects(), "Snowfall: %ld %% of its flakes come in from %ld s on (its own frames' strain: %s)",
                std::lround(thinning.latestShare() * 100), long(h), std::string(toString(ownStrain)).c_str());
    }
    // Uploaded even when thins is false, so buffer 2 is filled for the shader either way.
    const auto turns = thinning.gpuTurns();
    if (const auto address = begun.uploads->uploadOne(turns))
        table.setAddress(*address, 2);

    if (veil)
        veil->frame(frame.time, frame.leaving, frame.leavingDuration, begun, table);
}

void SnowfallStage::Steps::drawMarks(const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table)
{
    if (!lastUniforms || !marks)
        return;
    // This local hides the Steps member of the same name for the rest of the method.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
    if (!gl)
        return;
    marks->use(*gl);
    // Every layer's bit is or-ed into the pixels its flakes reach.
    gl->glEnable(GL_COLOR_LOGIC_OP);
    // Blending does not apply to integer targets, so a logic operation merges the layers: a pixel
    // holding 2 that is reached by a layer writing 16 ends as 18, and neither mark is lost.
    gl->glLogicOp(GL_OR);
    for (const SnowfallLayer& layer : SnowfallLayer::all(*lastUniforms)) {
        if (drawsLayer && !drawsLayer(layer.layer))
            continue;
        const auto address = begun.uploads->uploadOne(layer);
        if (!address)
            continue;
        table.setAddress(*address, 1);
        // Applied inside the loop because buffer 1 now points at another layer's record. Each
        // instance is then a strip of four vertices, which makes one quad.
        table.apply(*gl);
        gl->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(layer.instances()));
    }
    // Logic operations are context state, and while they are on they take the place of blending,
    // so leaving this enabled would change later draws.
    gl->glDisable(GL_COLOR_LOGIC_OP);
    marks->program->release();
}

} // namespace quillet
