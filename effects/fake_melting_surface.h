// A surface that melts into the cover, for tests: counts the calls and keeps
// the last look; it draws nothing.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

#include "effects/cover_melting.h"
#include "effects/effect_surface.h"

namespace quillet {

class FakeMeltingSurface final : public EffectSurface, public CoverMelting {
public:
    FakeMeltingSurface();
    ~FakeMeltingSurface() override;

    QWidget* view() override;
    void start() override { ++starts; }
    void leavingChanged() override { ++leavings; }
    void stop() override { ++stops; }
    void startMelt() override;
    void setCoverLook(const CoverMeltLook& look) override { looks.push_back(look); }

    int starts = 0;
    int leavings = 0;
    int stops = 0;
    // Calls of startMelt that began a melt; later ones do nothing.
    int melts = 0;
    std::vector<CoverMeltLook> looks;

private:
    QPointer<QWidget> view_;
};

} // namespace quillet
