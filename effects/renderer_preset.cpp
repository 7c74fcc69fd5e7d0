/*
 * Reads the GL renderer's name through the shared effects context and sorts it by substring into
 * software or standard. The answer is kept for the rest of the process, and a name that cannot be
 * read counts as standard.
 */
#include "effects/renderer_preset.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <array>
#include <cctype>

#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

std::string lowered(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so the characters go in as
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string currentRenderer()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return {};
    const auto* text = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    return text ? std::string(text) : std::string();
}

} // namespace

RendererPreset RendererPreset::fromRenderer(std::string renderer)
{
    static constexpr std::array<std::string_view, 3> software {"llvmpipe", "softpipe", "swrast"};
    RendererPreset preset;
    // The lowered copy is only searched; the name itself is moved in afterwards with its capitals
    // kept for the log.
    const std::string name = lowered(renderer);
    const bool isSoftware = std::any_of(software.begin(), software.end(),
        [&](std::string_view word) { return name.find(word) != std::string::npos; });
    preset.kind_ = isSoftware ? Kind::software : Kind::standard;
    preset.renderer_ = std::move(renderer);
    return preset;
}

const RendererPreset& RendererPreset::shared()
{
    static const RendererPreset preset = [] {
        std::string renderer;
        if (EffectGPU* gpu = EffectGPU::shared(); gpu && gpu->makeCurrent())
            renderer = currentRenderer();
        RendererPreset made = fromRenderer(std::move(renderer));
        // Logged on the local object, because calling shared() here would re-enter the static's
        // own initialisation.
        made.log();
        return made;
    }();
    return preset;
}

const char* RendererPreset::name() const { return isSoftware() ? "software" : "standard"; }

void RendererPreset::log() const
{
    const std::string renderer = renderer_.empty() ? std::string("none") : renderer_;
    qCInfo(Log::effects(), "GPU effects take the %s preset (renderer %s)", name(), renderer.c_str());
}

} // namespace quillet
