// A surface whose content animates itself from the clock, so starting,
// leaving and stopping ask nothing of it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "effects/effect_surface.h"

namespace quillet {

class HostedSurface final : public EffectSurface {
public:
    explicit HostedSurface(std::unique_ptr<QWidget> content);
    ~HostedSurface() override;

    QWidget* view() override { return view_; }
    void start() override {}
    void leavingChanged() override {}
    void stop() override {}

private:
    // Reparented into a window the view belongs to it; until then it is ours.
    QPointer<QWidget> view_;
};

} // namespace quillet
