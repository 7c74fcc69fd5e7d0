// Which quality preset the GPU effects take on this machine's GL renderer.
// Software rasterisers (Mesa's llvmpipe, softpipe, swrast) get each effect's
// "software" preset; everything else the effect's ordinary one.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

class RendererPreset {
public:
    enum class Kind { standard, software };

    // From a GL_RENDERER string; case-insensitive, anywhere in the name
    // ("llvmpipe (LLVM 15.0.6, 256 bits)", "Gallium 0.4 on softpipe").
    static RendererPreset fromRenderer(std::string renderer);
    // Read once from the effects' shared GL context and logged once; the
    // standard preset, with an empty name, when there is no such context.
    static const RendererPreset& shared();

    Kind kind() const { return kind_; }
    bool isSoftware() const { return kind_ == Kind::software; }
    const std::string& renderer() const { return renderer_; }
    // "software" / "standard", for logs.
    const char* name() const;

    // The one line shared() logs.
    void log() const;

private:
    Kind kind_ = Kind::standard;
    std::string renderer_;
};

} // namespace quillet
