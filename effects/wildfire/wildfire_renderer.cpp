/*
 * Runs the fire of one screen: a fluid simulation on a small grid, the light it gives off, a
 * marched picture of it and the embers. `encode` advances all of this for a frame, `drawUnder`
 * then draws the backdrop and the embers, and `bindComposite` hands the newest picture to the pass
 * that goes over them. Most fields exist twice: a pass reads the texture at the current index
 * (`v_`, `s_`, `p_`, `l_`, `h_`, `e_`) and writes the other, and the index flips once the pass is
 * drawn. With ready-made flames, `encode` also drives their parts.
 */
#include "effects/wildfire/wildfire_renderer.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <cmath>
#include <vector>

#include "core/wildfire_flame_cards.h"
#include "core/wildfire_noise.h"
#include "effects/clamped_texture.h"
#include "effects/effect_gpu.h"
#include "effects/wildfire/wildfire_flame_parts.h"
#include "effects/wildfire/wildfire_gpu.h"

namespace quillet {

namespace {

// Null without a current context, or when the context cannot offer the 3.3 core functions.
QOpenGLFunctions_3_3_Core* currentGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
}

// The depth `d` counts only for a 3D target. The texture is unbound again, so a caller that wants
// to change its parameters must bind it first.
unsigned makeTexture(QOpenGLFunctions_3_3_Core& gl, GLenum target, GLenum internal, int w, int h, int d,
    GLenum format, GLenum type, const void* pixels)
{
    GLuint name = newClampedTexture(gl, target);
    if (target == GL_TEXTURE_3D) {
        gl.glTexImage3D(target, 0, GLint(internal), w, h, d, 0, format, type, pixels);
    } else {
        gl.glTexImage2D(target, 0, GLint(internal), w, h, 0, format, type, pixels);
    }
    gl.glBindTexture(target, 0);
    return name;
}

// The passes of one frame: a framebuffer and vertex array of the context
// current now (neither is shared between contexts), gone with the frame.
class Passes {
public:
    // Blending is switched off for both colour attachments, because the advect pass writes two
    // fields at once and neither may be mixed with old contents.
    explicit Passes(QOpenGLFunctions_3_3_Core& gl) : gl_(gl)
    {
        gl_.glGenFramebuffers(1, &framebuffer_);
        gl_.glGenVertexArrays(1, &vertexArray_);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl_.glBindVertexArray(vertexArray_);
        gl_.glDisable(GL_SCISSOR_TEST);
        gl_.glDisable(GL_DEPTH_TEST);
        gl_.glDisablei(GL_BLEND, 0);
        gl_.glDisablei(GL_BLEND, 1);
    }
    ~Passes()
    {
        unbind();
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.glBindVertexArray(0);
        gl_.glDeleteFramebuffers(1, &framebuffer_);
        gl_.glDeleteVertexArrays(1, &vertexArray_);
    }

    // The bindings hold until the next call; passes of one step share them.
    void buffers(const EffectUploads::Address& uniforms, const EffectUploads::Address& spots)
    {
        gl_.glBindBufferRange(GL_UNIFORM_BUFFER, 0, uniforms.buffer, GLintptr(uniforms.offset), GLsizeiptr(uniforms.length));
        gl_.glBindBufferRange(GL_UNIFORM_BUFFER, 1, spots.buffer, GLintptr(spots.offset), GLsizeiptr(spots.length));
    }

    // Textures on units 0…; a zero leaves that unit empty.
    void textures(std::initializer_list<std::pair<unsigned, GLenum>> bound)
    {
        // Emptied first because a unit keeps a separate binding for each target: putting a 2D
        // texture on a unit would leave an earlier 3D one bound beside it. The list may hold up to
        // four textures, the size of `bound_`.
        unbind();
        int unit = 0;
        for (const auto& [name, target] : bound) {
            gl_.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            gl_.glBindTexture(target, name);
            bound_[unit++] = target;
        }
        gl_.glActiveTexture(GL_TEXTURE0);
    }

    // One draw over every layer of the 3D targets.
    bool layered(QOpenGLShaderProgram& program, std::initializer_list<unsigned> targets, int w, int h, int d)
    {
        // Attaching a 3D texture without naming a layer attaches all of them, and one instance is
        // drawn for each of the `d` layers.
        int i = 0;
        for (unsigned t : targets)
            gl_.glFramebufferTexture(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i++), t, 0);
        if (!attach(i))
            return false;
        gl_.glViewport(0, 0, w, h);
        program.bind();
        gl_.glDrawArraysInstanced(GL_TRIANGLES, 0, 3, d);
        return true;
    }

    // For the fields laid flat: a box of 96 x 64 x 32 is drawn as one 96 x 2048 picture, so a
    // single triangle covers every slice.
    bool flat(QOpenGLShaderProgram& program, std::initializer_list<unsigned> targets, int w, int h)
    {
        int i = 0;
        for (unsigned t : targets)
            gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i++), GL_TEXTURE_2D, t, 0);
        if (!attach(i))
            return false;
        gl_.glViewport(0, 0, w, h);
        program.bind();
        gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
        return true;
    }

private:
    bool attach(int count)
    {
        // Empties the attachments this pass does not use. After the advect pass the second one
        // still holds the state texture, which the light seed and the march go on to read; reading
        // a texture that is also attached for drawing gives undefined results.
        for (int i = count; i < 2; ++i)
            gl_.glFramebufferTexture(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i), 0, 0);
        const GLenum draw[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        gl_.glDrawBuffers(count, draw);
        return gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // What a pass reads must not stay bound while a later pass writes it.
    void unbind()
    {
        for (int unit = 0; unit < 4; ++unit) {
            if (!bound_[unit])
                continue;
            gl_.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            gl_.glBindTexture(bound_[unit], 0);
            bound_[unit] = 0;
        }
        gl_.glActiveTexture(GL_TEXTURE0);
    }

    QOpenGLFunctions_3_3_Core& gl_;
    GLuint framebuffer_ = 0;
    GLuint vertexArray_ = 0;
    // The target bound on each unit, not the texture's name; 0 means nothing to unbind.
    GLenum bound_[4] = {0, 0, 0, 0};
};

} // namespace

// The parts are moved into `flames_` before the body runs, so the body must ask the member, not
// the parameter. The grid depends on it: with ready-made flames `columns` may choose another width
// for the box.
WildfireRenderer::WildfireRenderer(
    WildfireGPU& gpu, const Settings& settings, std::unique_ptr<WildfireFlameParts> flames)
    : gpu_(gpu), settings_(settings), flames_(std::move(flames))
{
    // The pages live on in the parts' texture.
    settings_.flames.clear();
    const Wildfire::Quality& q = gpu.quality();
    box_ = Wildfire::box(Wildfire::columns(q, flames_ != nullptr), settings.pixels);
    march_ = Wildfire::marchSize(settings.pixels, q.marchScale);
    lightGrid_ = Wildfire::lightGrid(box_);
    iterations_ = q.iterations;
    fps_ = q.fps;
    spots_ = Wildfire::spots(settings.seed);
    fireLine_ = Wildfire::spotTable(spots_);
}

std::unique_ptr<WildfireRenderer> WildfireRenderer::make(WildfireGPU& gpu, const Settings& settings)
{
    if (!gpu.base().makeCurrent())
        return nullptr;
    QOpenGLFunctions_3_3_Core* gl = currentGL();
    if (!gl)
        return nullptr;
    // Without parts the fire keeps its preset's grid and draws its own flames.
    std::unique_ptr<WildfireFlameParts> flames;
    // A null result here is not an error; the constructor simply sees no parts.
    if (gpu.flames && !settings.flames.empty())
        flames = WildfireFlameParts::make(*gl, settings.flames, settings.pixels, gpu.quality().gatherScale);
    std::unique_ptr<WildfireRenderer> renderer(new WildfireRenderer(gpu, settings, std::move(flames)));
    if (!renderer->makeTextures())
        return nullptr;
    return renderer;
}

// GL names can be deleted only with a context current, hence the call before the release.
WildfireRenderer::~WildfireRenderer()
{
    if (gpu_.base().makeCurrent())
        releaseTextures();
}

// Allocates everything the renderer keeps for its lifetime. One error check at the end covers all
// of it, and on failure whatever was made is released, the flame parts included.
bool WildfireRenderer::makeTextures()
{
    QOpenGLFunctions_3_3_Core* gl = currentGL();
    if (!gl)
        return false;
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    const int w = std::max(1, box_.width), h = std::max(1, box_.height), d = std::max(1, box_.depth);
    // Made cleared: the first frame needs no clearing passes.
    const std::vector<float> zeros(std::size_t(w) * h * d * 4, 0.0f);
    // The fields lie flat, their slices stacked (see wildfireCommon.glsl).
    for (int i = 0; i < 2; ++i) {
        // The zeros are sized for four channels, so the one-channel fields below read just the
        // first quarter. Velocity, state and pressure come in pairs since a pass cannot read the
        // texture it writes; divergence is rewritten in every step and needs no second copy.
        velocity_[i] = makeTexture(*gl, GL_TEXTURE_2D, GL_RGBA16F, w, h * d, 1, GL_RGBA, GL_FLOAT, zeros.data());
        state_[i] = makeTexture(*gl, GL_TEXTURE_2D, GL_RGBA16F, w, h * d, 1, GL_RGBA, GL_FLOAT, zeros.data());
        pressure_[i] = makeTexture(*gl, GL_TEXTURE_2D, GL_R16F, w, h * d, 1, GL_RED, GL_FLOAT, zeros.data());
    }
    divergence_ = makeTexture(*gl, GL_TEXTURE_2D, GL_R16F, w, h * d, 1, GL_RED, GL_FLOAT, zeros.data());
    // Baked once for the run; every screen uploads the same bytes.
    static const std::vector<std::uint8_t> noise = WildfireNoise::bake();
    const int n = WildfireNoise::side;
    noise_ = makeTexture(*gl, GL_TEXTURE_3D, GL_RGBA8, n, n, n, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
    // Replaces the clamping that `makeTexture` sets, so that noise lookups beyond the edge wrap
    // round in all three directions.
    gl->glBindTexture(GL_TEXTURE_3D, noise_);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        gl->glTexParameteri(GL_TEXTURE_3D, wrap, GL_REPEAT);
    gl->glBindTexture(GL_TEXTURE_3D, 0);
    const int lw = std::max(1, lightGrid_.width), lh = std::max(1, lightGrid_.height), ld = std::max(1, lightGrid_.depth);
    // Filled from the same zeros as the box, which holds as long as the light grid has no more
    // cells than the box.
    lightSource_ = makeTexture(*gl, GL_TEXTURE_3D, GL_RGBA16F, lw, lh, ld, GL_RGBA, GL_FLOAT, zeros.data());
    for (unsigned& light : light_)
        light = makeTexture(*gl, GL_TEXTURE_3D, GL_RGBA16F, lw, lh, ld, GL_RGBA, GL_FLOAT, zeros.data());
    const std::vector<float> clearPicture(std::size_t(march_.width) * march_.height * 4, 0.0f);
    for (unsigned& history : history_)
        history = makeTexture(
            *gl, GL_TEXTURE_2D, GL_RGBA16F, march_.width, march_.height, 1, GL_RGBA, GL_FLOAT, clearPicture.data());
    // The blackbody colours become a strip 256 texels wide and one high, padded with an alpha of 1
    // to four floats per texel.
    std::vector<float> ramp;
    for (const auto& c : Wildfire::blackbody(256))
        ramp.insert(ramp.end(), {float(c[0]), float(c[1]), float(c[2]), 1.0f});
    blackbody_ = makeTexture(*gl, GL_TEXTURE_2D, GL_RGBA16F, 256, 1, 1, GL_RGBA, GL_FLOAT, ramp.data());
    if (!settings_.backdrop.isNull()) {
        // Converted so that the bytes lie in the order GL_RGBA expects whatever the picture's
        // format was. At four bytes a pixel the rows have no padding.
        const QImage still = settings_.backdrop.convertToFormat(QImage::Format_RGBA8888);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        backdrop_ = makeTexture(
            *gl, GL_TEXTURE_2D, GL_RGBA8, still.width(), still.height(), 1, GL_RGBA, GL_UNSIGNED_BYTE, still.constBits());
        // The pixels now live in the texture, so the copy in memory is let go; from here on a
        // nonzero `backdrop_` tells that there is one.
        settings_.backdrop = QImage();
    }
    // Both buffers start as zeros, so the first ember step reads defined records.
    const std::vector<char> noEmbers(std::size_t(emberCount) * emberBytes, 0);
    gl->glGenBuffers(2, embers_);
    for (unsigned buffer : embers_) {
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(noEmbers.size()), noEmbers.data(), GL_DYNAMIC_COPY);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (gl->glGetError() != GL_NO_ERROR) {
        releaseTextures();
        return false;
    }
    // A cell takes 38 bytes: four half-float RGBA textures of 8 and three one-channel ones of 2. A
    // box of 96 x 64 x 32 has 196,608 cells and so takes 7,471,104 bytes. The light grid adds
    // three textures of 8 bytes a cell, the march two.
    const std::int64_t cells = std::int64_t(w) * h * d;
    const std::int64_t lightCells = std::int64_t(lw) * lh * ld;
    gpu_.base().noteAllocated(cells * (4 * 8 + 3 * 2) + lightCells * 3 * 8 + std::int64_t(n) * n * n * 4 + std::int64_t(march_.width) * march_.height * 8 * 2 + 256 * 8
        + (flames_ ? flames_->bytes() : 0));
    return true;
}

void WildfireRenderer::releaseTextures()
{
    QOpenGLFunctions_3_3_Core* gl = currentGL();
    if (!gl)
        return;
    // The parts go first, while the context is known to be current, because their destructor
    // deletes nothing without one.
    flames_.reset();
    unsigned* all[] = {&velocity_[0], &velocity_[1], &state_[0], &state_[1], &pressure_[0], &pressure_[1], &divergence_,
        &noise_, &lightSource_, &light_[0], &light_[1], &history_[0], &history_[1], &blackbody_, &backdrop_};
    // Names are zeroed as they go, so the destructor can run this again after a failed
    // `makeTextures`.
    for (unsigned* t : all) {
        if (*t)
            gl->glDeleteTextures(1, t);
        *t = 0;
    }
    for (unsigned& buffer : embers_) {
        if (buffer)
            gl->glDeleteBuffers(1, &buffer);
        buffer = 0;
    }
}

// A snapshot of the members at the time of the call: `encode` must advance `simTime_` and `steps_`
// before asking for a step's record. Only the weight of the last picture comes from the caller.
WildfireUniforms WildfireRenderer::uniforms(double historyWeight) const
{
    WildfireUniforms::Inputs in;
    in.box = box_;
    in.march = march_;
    in.pixels = settings_.pixels;
    in.lightGrid = lightGrid_;
    in.simTime = simTime_;
    in.steps = steps_;
    in.frame = std::uint64_t(drawn_);
    in.envelope = envelope_;
    in.historyWeight = historyWeight;
    in.smokeCeiling = settings_.smokeCeiling;
    in.headroom = settings_.headroom;
    in.still = settings_.still;
    in.readyMadeFlames = flames_ != nullptr;
    return WildfireUniforms::make(in);
}

// A still fire answers -1 until its simulation has run its steps, and then counts from that
// moment: ready at 4.0, a `since` of 5.5 gives 1.5. `readyAt_` is taken from the `t` given to
// `encode`, so both must run on the same clock.
double WildfireRenderer::envelopeTime(double since) const
{
    if (!settings_.still)
        return since;
    return readyAt_ ? std::max(0.0, since - *readyAt_) : -1;
}

// The order is fixed: simulation steps, light, march, then flame cards, each reading what the one
// before wrote. False gives the frame up midway: indexes already flipped stay flipped, as they
// name finished textures, but `drawn_` does not count the frame.
bool WildfireRenderer::encode(QOpenGLFunctions_3_3_Core& gl, EffectFrame& frame, double t, const Wildfire::Envelope& envelope)
{
    envelope_ = envelope;
    // The plan says how many steps are due and whether the light and the march run; it may also
    // move the simulation's clock before the first step.
    const Wildfire::StepPlan plan = Wildfire::plan(settings_.still, steps_, stillFrames_, drawn_, simTime_, t);
    simTime_ = plan.simTime;
    // The spots do not change during the run, so one upload serves all passes of the frame.
    const auto spots = frame.uploads->upload(std::span<const std::array<float, 4>>(fireLine_));
    if (!spots)
        return false;
    const int w = box_.width, h = box_.height, d = box_.depth;
    const auto t3 = GLenum(GL_TEXTURE_3D);
    const auto t2 = GLenum(GL_TEXTURE_2D);
    Passes passes(gl);
    const GLint parity = gpu_.pressure->uniformLocation("parity");
    // May run no times at all, in which case the later passes work on the fields as the last frame
    // left them.
    for (int i = 0; i < plan.steps; ++i) {
        simTime_ += Wildfire::stepSeconds;
        steps_ += 1;
        // A new record for each step, since time and step count differ from one to the next.
        const auto record = frame.uploads->uploadOne(uniforms(1));
        if (!record)
            return false;
        passes.buffers(*record, *spots);
        passes.textures({{velocity_[v_], t2}, {state_[s_], t2}, {noise_, t3}});
        // Velocity and state are written by one draw into two attachments, so both indexes flip
        // together.
        if (!passes.flat(*gpu_.advect, {velocity_[1 - v_], state_[1 - s_]}, w, h * d))
            return false;
        v_ = 1 - v_;
        s_ = 1 - s_;
        passDone("advect");
        passes.textures({{velocity_[v_], t2}});
        if (!passes.flat(*gpu_.divergence, {divergence_}, w, h * d))
            return false;
        passDone("divergence");
        // Each iteration is two passes, parity 0 and then 1, each taking in the result of the
        // other. Ten iterations make 20 passes, an even number, so `p_` ends where it began. The
        // pressure is not cleared between steps: each solve starts from the last one's answer.
        for (int k = 0; k < 2 * iterations_; ++k) {
            passes.textures({{pressure_[p_], t2}, {divergence_, t2}});
            gpu_.pressure->bind();
            // A uniform is set on the bound program, which is why it is bound here before `flat`
            // binds it again.
            gpu_.pressure->setUniformValue(parity, k % 2);
            if (!passes.flat(*gpu_.pressure, {pressure_[1 - p_]}, w, h * d))
                return false;
            p_ = 1 - p_;
            passDone("pressure");
        }
        // Applies the solved pressure to the advected velocity. The state is not touched, so only
        // `v_` flips.
        passes.textures({{velocity_[v_], t2}, {pressure_[p_], t2}});
        if (!passes.flat(*gpu_.project, {velocity_[1 - v_]}, w, h * d))
            return false;
        v_ = 1 - v_;
        passDone("project");
        // The ember step samples the velocity on unit 0, so it must be bound again after the flip
        // to give the projected field.
        passes.textures({{velocity_[v_], t2}});
        stepEmbers(gl);
        passDone("embers step");
    }

    // The steps' records carried a weight of 1; the light and march passes need one with the
    // weight for this frame and the final simulation time.
    const auto record = frame.uploads->uploadOne(uniforms(Wildfire::historyWeight(settings_.still, stillFrames_, drawn_)));
    if (!record)
        return false;
    passes.buffers(*record, *spots);
    if (plan.light) {
        const int lw = lightGrid_.width, lh = lightGrid_.height, ld = lightGrid_.depth;
        // The seed turns the newest state into light sources, which each spread below reads again
        // beside the light so far.
        passes.textures({{state_[s_], t2}, {blackbody_, t2}});
        if (!passes.layered(*gpu_.lightSeed, {lightSource_}, lw, lh, ld))
            return false;
        passDone("light seed");
        // The light carries on from the last frame's; two spreads a pass.
        static_assert(lightSpreads % 2 == 0);
        for (int i = 0; i < lightSpreads / 2; ++i) {
            passes.textures({{light_[l_], t3}, {lightSource_, t3}});
            if (!passes.layered(*gpu_.lightSpread, {light_[1 - l_]}, lw, lh, ld))
                return false;
            l_ = 1 - l_;
            passDone("light spread");
        }
        // The march reads the last picture while drawing the new one, so that it can blend them by
        // the history weight. After the flip `h_` names the picture that `bindComposite` shows; in
        // a frame without light it goes on naming the last one.
        passes.textures({{state_[s_], t2}, {light_[l_], t3}, {blackbody_, t2}, {history_[h_], t2}});
        if (!passes.flat(*gpu_.march, {history_[1 - h_]}, march_.width, march_.height))
            return false;
        h_ = 1 - h_;
        passDone("march");
        // Counts only frames that were marched, as those are the ones that add to a still's
        // picture.
        if (settings_.still)
            stillFrames_ += 1;
    }
    if (flames_) {
        // The cards follow the frame's time `t`, not the simulation's, so they are redrawn even in
        // a frame without a step.
        WildfireFlameCards::Frame at;
        at.t = t;
        at.fade = envelope.fade;
        at.still = settings_.still;
        at.aspect = flames_->aspect();
        at.pagesWidth = flames_->pagesSize().width;
        at.pagesHeight = flames_->pagesSize().height;
        const auto cards = WildfireFlameCards::cards(flames_->copies(), spots_, box_, at);
        // Has to come after the last use of `passes`, because `draw` leaves framebuffer 0 and
        // vertex array 0 bound.
        if (!flames_->draw(gl, frame, gpu_, cards, blackbody_))
            return false;
    }
    drawn_ += 1;
    // Set once and never moved, so that a still's envelope has one fixed start.
    if (settings_.still && !readyAt_ && steps_ >= Wildfire::stillSteps)
        readyAt_ = t;
    return true;
}

namespace {

// The three vec4s of an ember record from `buffer`, per vertex or per instance.
void emberAttributes(QOpenGLFunctions_3_3_Core& gl, GLuint buffer, GLuint divisor)
{
    // The attribute pointers are stored in the vertex array bound by the caller, together with
    // this buffer; unbinding the buffer at the end does not undo them.
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint i = 0; i < 3; ++i) {
        gl.glEnableVertexAttribArray(i);
        gl.glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, WildfireRenderer::emberBytes,
            reinterpret_cast<const void*>(std::uintptr_t(16 * i)));
        gl.glVertexAttribDivisor(i, divisor);
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace

// Moves the embers on the GPU: the vertex stage reads one buffer and transform feedback writes its
// outputs to the other. The uniforms and the velocity texture must already be bound, which
// `encode` sees to.
void WildfireRenderer::stepEmbers(QOpenGLFunctions_3_3_Core& gl)
{
    GLint previous = 0;
    gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    GLuint vertexArray = 0, query = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    emberAttributes(gl, embers_[e_], 0);
    gl.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, embers_[1 - e_]);
    gpu_.emberStep->bind();
    // Nothing is to be drawn, only captured, so the points stop before rasterising.
    gl.glEnable(GL_RASTERIZER_DISCARD);
    // Reading the query's result waits for the GPU, so the count is taken for a single step and
    // the flag then cleared.
    if (countEmbers_) {
        gl.glGenQueries(1, &query);
        gl.glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query);
    }
    gl.glBeginTransformFeedback(GL_POINTS);
    gl.glDrawArrays(GL_POINTS, 0, emberCount);
    gl.glEndTransformFeedback();
    if (countEmbers_) {
        gl.glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
        GLuint written = 0;
        gl.glGetQueryObjectuiv(query, GL_QUERY_RESULT, &written);
        gl.glDeleteQueries(1, &query);
        embersWritten_ = int(written);
        countEmbers_ = false;
    }
    gl.glDisable(GL_RASTERIZER_DISCARD);
    // The buffer just written is read as vertex data next, and must not stay bound as a feedback
    // target meanwhile.
    gl.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    // The layered passes' own vertex array comes back for the next step.
    gl.glBindVertexArray(GLuint(previous));
    gl.glDeleteVertexArrays(1, &vertexArray);
    e_ = 1 - e_;
}

// Draws into whatever target the caller has bound, the backdrop first so that the embers add their
// light to it.
void WildfireRenderer::drawUnder(QOpenGLFunctions_3_3_Core& gl, EffectFrame& frame) const
{
    if (backdrop_) {
        gl.glActiveTexture(GL_TEXTURE6);
        gl.glBindTexture(GL_TEXTURE_2D, backdrop_);
        gl.glActiveTexture(GL_TEXTURE0);
        gpu_.backdrop->use(gl);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        gpu_.backdrop->program->release();
        gl.glActiveTexture(GL_TEXTURE6);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glActiveTexture(GL_TEXTURE0);
    }
    // A still fire shows no embers, though its backdrop is drawn above all the same.
    if (settings_.still)
        return;
    const auto record = frame.uploads->uploadOne(uniforms(0));
    if (!record)
        return;
    gl.glBindBufferRange(GL_UNIFORM_BUFFER, 0, record->buffer, GLintptr(record->offset), GLsizeiptr(record->length));
    GLint previous = 0;
    gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    GLuint vertexArray = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    // Here a record belongs to an instance: its six vertices, two triangles, share one ember.
    emberAttributes(gl, embers_[e_], 1);
    gpu_.ember->use(gl);
    gl.glDrawArraysInstanced(GL_TRIANGLES, 0, 6, emberCount);
    gpu_.ember->program->release();
    // The caller's vertex array comes back before the temporary one is deleted.
    gl.glBindVertexArray(GLuint(previous));
    gl.glDeleteVertexArrays(1, &vertexArray);
}

// Called after `encode`, when `history_[h_]` holds the newest march. The parts add the glow and
// the gathered flames in slots of their own.
void WildfireRenderer::bindComposite(EffectFrame& frame, EffectArgumentTable& table) const
{
    if (const auto record = frame.uploads->uploadOne(uniforms(0)))
        table.setAddress(*record, 0);
    table.setTexture(history_[h_], 0);
    if (flames_)
        flames_->bind(table);
}

// Reads the light back into memory, which waits for the GPU to finish; the result is empty without
// a context. Four floats a cell, x running fastest, then y, then z: in a grid 24 wide and 16 high,
// cell 1, 2, 3 starts at ((3 * 16 + 2) * 24 + 1) * 4 = 4804.
std::vector<float> WildfireRenderer::readLight(bool source) const
{
    std::vector<float> cells(std::size_t(std::max(1, lightGrid_.width)) * std::max(1, lightGrid_.height)
        * std::max(1, lightGrid_.depth) * 4);
    QOpenGLFunctions_3_3_Core* gl = gpu_.base().makeCurrent() ? currentGL() : nullptr;
    if (!gl)
        return {};
    gl->glBindTexture(GL_TEXTURE_3D, source ? lightSource_ : light_[l_]);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_FLOAT, cells.data());
    gl->glBindTexture(GL_TEXTURE_3D, 0);
    return cells;
}

void WildfireRenderer::watchPasses(std::function<void(const char*)> watcher)
{
    // The parts get their copy before the watcher is moved from; the other way round they would
    // receive an empty one.
    if (flames_)
        flames_->watchPasses(watcher);
    watcher_ = std::move(watcher);
}

// Reads like "96×64×32, march 960×540": the box's width, height and depth, then the size of the
// marched picture.
std::string WildfireRenderer::gridText() const
{
    const std::string x = "\u00d7";
    return std::to_string(box_.width) + x + std::to_string(box_.height) + x + std::to_string(box_.depth) + ", march "
        + std::to_string(march_.width) + x + std::to_string(march_.height);
}

} // namespace quillet
