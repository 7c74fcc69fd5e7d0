// An effect surface drawn by one shader surface: its view, start, leaving
// and stop are the shader surface's. The effect sets `shader_` in its
// factory and adds what it draws with.
#pragma once

#include <memory>

#include "effects/effect_surface.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class ShaderBackedSurface : public EffectSurface {
public:
    QWidget* view() final { return shader_->view(); }
    void start() final { shader_->start(); }
    // Every frame reads the clock's leaving itself.
    void leavingChanged() final { shader_->leavingChanged(); }
    void stop() override { shader_->stop(); }

    ShaderEffectSurface& shader() { return *shader_; }

protected:
    ShaderBackedSurface() = default;

    std::shared_ptr<ShaderEffectSurface> shader_;
};

} // namespace quillet
