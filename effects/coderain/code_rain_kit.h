// What every code rain surface of the process shares, made once: the glyph
// bitmaps (drawn on a worker thread during the scene's preparation), the
// glyph texture "Code rain letters", the near planes' mixed copy of it and
// the pipelines. Main thread only, except the bitmaps' own drawing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "effects/coderain/code_rain_glyph_bitmaps.h"
#include "effects/effect_pipeline.h"

class QOpenGLFunctions_3_3_Core;

namespace quillet {

class EffectGPU;

class CodeRainKit {
public:
    // The program's kit, on the shared GPU and the standard fonts.
    static CodeRainKit& shared();

    CodeRainKit(EffectGPU* gpu, CodeRainFonts fonts);
    ~CodeRainKit();
    CodeRainKit(const CodeRainKit&) = delete;
    CodeRainKit& operator=(const CodeRainKit&) = delete;

    // Draws the bitmaps off the main thread, then makes the texture and the
    // pipelines here; `ready` runs on the main thread once that is done (at
    // once when it already is). Several waiting callers share one build.
    void prepare(std::function<void()> ready);
    // What a surface needs, built here and now when no preparation did it.
    void buildNow();
    bool isBuilt() const { return built_; }
    bool isDrawing() const { return drawing_; }

    const std::optional<CodeRainGlyphBitmaps>& bitmaps() const { return bitmaps_; }
    unsigned glyphTexture() const { return texture_; }
    // The near planes' glyphs with their soft copies already mixed in at
    // each plane's softness, so that a streak samples once: 53 slices a near
    // plane, in plane order from the first near plane.
    unsigned nearGlyphTexture() const { return nearTexture_; }
    // Where the near glyphs' ink can show in a cell at any of their levels;
    // a streak's cells are drawn only there.
    CodeRainGlyph::InkBox nearInk() const { return nearInk_; }
    std::shared_ptr<const EffectPipeline> mainPipeline() const { return main_; }
    std::shared_ptr<const EffectPipeline> farPipeline() const { return far_; }
    std::shared_ptr<const EffectPipeline> streakPipeline() const { return streak_; }
    // Blurs the far and middle pictures together, one axis a pass.
    std::shared_ptr<const EffectPipeline> blurPipeline() const { return blur_; }

    // "Code rain: no font draws <c>" at error level, once per character for
    // the life of the process.
    static void logMissing(const std::vector<std::string>& characters);

private:
    void finish(CodeRainGlyphBitmaps bitmaps);
    void makeGPUObjects();
    void makeNearTexture(QOpenGLFunctions_3_3_Core& gl);

    EffectGPU* gpu_;
    CodeRainFonts fonts_;
    bool drawing_ = false;
    bool built_ = false;
    std::vector<std::function<void()>> waiting_;
    std::optional<CodeRainGlyphBitmaps> bitmaps_;
    unsigned texture_ = 0;
    unsigned nearTexture_ = 0;
    CodeRainGlyph::InkBox nearInk_;
    std::shared_ptr<EffectPipeline> main_;
    std::shared_ptr<EffectPipeline> far_;
    std::shared_ptr<EffectPipeline> streak_;
    std::shared_ptr<EffectPipeline> blur_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillet
