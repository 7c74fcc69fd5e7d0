// An effect surface that counts its calls; its view is a plain widget that
// goes with the surface unless a window took it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "effects/effect_surface.h"

namespace quillet::testing {

class CountingSurface final : public EffectSurface {
public:
    CountingSurface() : view_(new QWidget) {}
    ~CountingSurface() override
    {
        if (view_ && !view_->parent())
            delete view_.data();
    }
    CountingSurface(const CountingSurface&) = delete;
    CountingSurface& operator=(const CountingSurface&) = delete;

    QWidget* view() override { return view_; }
    void start() override { ++starts; }
    void leavingChanged() override { ++leavings; }
    void stop() override { ++stops; }

    int starts = 0;
    int leavings = 0;
    int stops = 0;

private:
    QPointer<QWidget> view_;
};

} // namespace quillet::testing
