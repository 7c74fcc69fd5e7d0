// The shader pictures of the settings: one fragment function of the
// program's shader library drawn over a whole target by the effects' shared
// GPU, on its own offscreen surface, and read back into an image that a
// painter lays over the small desktop. Targets are kept for the last few
// sizes and the textures they read for the last few keys. No GL widget is
// involved: one such child would turn the whole settings window into a GL
// composition. Main thread only.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QOpenGLFramebufferObject;
class QOpenGLFunctions_3_3_Core;
class QOpenGLShaderProgram;

namespace quillet {

class EffectGPU;
struct EffectPipeline;

class PreviewGL {
public:
    static constexpr std::size_t kKeptSizes = 4;
    static constexpr std::size_t kKeptTextures = 4;

    // What a draw sets up before its triangle, with the GPU's context current.
    class Pass {
    public:
        QOpenGLFunctions_3_3_Core& gl;
        QOpenGLShaderProgram& program;

        // The function's record at binding 0 ("Buffer0"), `count` bytes.
        void record(const void* bytes, std::size_t count);
        // The kept texture of `key` on unit 0 ("texture0"), made from the
        // image `make` gives the first time; false when it cannot be had.
        bool texture(const QString& key, const std::function<QImage()>& make);

    private:
        friend class PreviewGL;
        Pass(QOpenGLFunctions_3_3_Core& g, QOpenGLShaderProgram& p, PreviewGL& owner)
            : gl(g), program(p), owner_(owner)
        {
        }
        PreviewGL& owner_;
    };
    // False: nothing is drawn.
    using SetUp = std::function<bool(Pass&)>;

    // The device pixels of a picture of `picture` points at `dpr`; none when
    // either side is under one pixel, beyond `kLargest` or not finite.
    static constexpr int kLargest = 16384;
    static std::optional<QSize> pixelsOf(QSizeF picture, qreal dpr);

    // On the effects' GPU of the run; none without one, which is logged once.
    static PreviewGL* shared();
    // Drops what the shared one keeps, if it was made (the window closed).
    static void dropKept();
    // On `gpu`; none for no GPU.
    static std::unique_ptr<PreviewGL> make(EffectGPU* gpu);
    ~PreviewGL();
    PreviewGL(const PreviewGL&) = delete;
    PreviewGL& operator=(const PreviewGL&) = delete;

    // `fragment` over "effectVertex" into an RGBA8 target of `pixels`, read
    // back (row 0 at the top, premultiplied). A null image, without any GL
    // call, for an empty size; null too when the target, the function or the
    // set-up fails.
    QImage render(std::string_view fragment, QSize pixels, const SetUp& setUp);

    // Drops the kept targets and textures; programs stay for the run.
    void clear();
    std::size_t keptTargets() const { return targets_.size(); }
    std::size_t keptTextures() const { return textures_.size(); }
    // Draws that reached the GPU.
    int renders() const { return renders_; }
    // Textures made (uploaded) so far.
    int uploads() const { return uploads_; }

private:
    explicit PreviewGL(EffectGPU& gpu);
    const EffectPipeline* pipeline(std::string_view fragment);
    QOpenGLFramebufferObject* target(QSize pixels);
    bool bindTexture(const QString& key, const std::function<QImage()>& make);
    void bindRecord(const void* bytes, std::size_t count);
    // With our context current.
    void release();

    struct Texture {
        QString key;
        unsigned name = 0;
    };

    EffectGPU& gpu_;
    std::map<std::string, std::shared_ptr<EffectPipeline>, std::less<>> pipelines_;
    std::list<std::unique_ptr<QOpenGLFramebufferObject>> targets_; // most recent first
    std::list<Texture> textures_; // most recent first
    unsigned vertexArray_ = 0;
    unsigned recordBuffer_ = 0;
    std::size_t recordLength_ = 0;
    int maxSize_ = 0;
    int renders_ = 0;
    int uploads_ = 0;
};

} // namespace quillet
