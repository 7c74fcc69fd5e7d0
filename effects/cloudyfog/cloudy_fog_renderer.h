// The cloudy fog of one screen on the GPU: the march into a reduced grid
// (fog and depth at once), its blend into two history textures taken in
// turn (laying it over the photo's pyramid at that grid too), and the
// composite of that over the screen's photo. Textures live in the effects' shared context group; the
// framebuffers and vertex array belong to the context that draws, so they
// are made on its first frame. Main thread only.
#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>

#include "core/cloudy_fog.h"
#include "effects/effect_argument_table.h"
#include "effects/effect_frames.h"
#include "effects/effect_pipeline.h"
#include "effects/shader_effect_surface.h"

class QOpenGLContext;

namespace quillet {

class CloudyFogGPU;
class CloudyFogNoise;

class CloudyFogRenderer {
public:
    // The photo's own width, height and format count, never the screen's:
    // any format is converted to 32-bit BGRA first. A null photo draws the
    // fog alone. None (logged) when a target of the march grid cannot be made.
    static std::unique_ptr<CloudyFogRenderer> make(CloudyFogGPU& gpu, std::shared_ptr<CloudyFogNoise> noise,
        const QImage& photo, bool still, QSize pixels);
    ~CloudyFogRenderer();

    // The march and the resolve, before the surface's main pass.
    void passes(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table);
    // The composite's bindings for the surface's main pass, and its program
    // for this frame in compositePipeline().
    void bindComposite(EffectArgumentTable& table);
    // What the surface's main pass draws with: the renderer's own, so that
    // each frame can take the composite its photo and cover look need.
    const std::shared_ptr<EffectPipeline>& compositePipeline() const { return composite_; }

    FogSize marchSize() const { return march_; }
    int steps() const { return steps_; }
    float fps() const { return fps_; }
    bool hasPhoto() const { return hasPhoto_; }
    QSize photoSize() const { return photoSize_; }
    FogSize pyramidSize() const { return pyramidSize_; }
    int pyramidLevels() const { return pyramidLevels_; }
    int drawn() const { return drawn_; }
    const FogUniforms& lastUniforms() const { return last_; }
    void setCoverLook(const FogCoverLook& look) { cover_ = look; }

private:
    explicit CloudyFogRenderer(CloudyFogGPU& gpu) : gpu_(gpu) {}
    bool makePhoto(const QImage& photo);
    bool makeContextObjects();

    CloudyFogGPU& gpu_;
    std::shared_ptr<CloudyFogNoise> noise_;
    std::shared_ptr<EffectPipeline> composite_;
    bool still_ = false;
    QSize pixels_;
    FogSize march_;
    int steps_ = 36;
    float fps_ = 30;
    int drawn_ = 0;
    std::optional<double> lastCloudTime_;
    FogCoverLook cover_;
    FogUniforms last_;

    bool hasPhoto_ = false;
    QSize photoSize_;
    FogSize pyramidSize_;
    int pyramidLevels_ = 1;
    // march, depth, history A, history B, photo, pyramid, and the fog laid
    // over the blurred photo at the march grid
    unsigned textures_[7] = {0, 0, 0, 0, 0, 0, 0};
    std::int64_t bytes_ = 0;

    // Of the drawing context.
    QOpenGLContext* context_ = nullptr;
    unsigned marchTarget_ = 0;
    unsigned historyTargets_[2] = {0, 0};
    unsigned vertexArray_ = 0;
};

} // namespace quillet
