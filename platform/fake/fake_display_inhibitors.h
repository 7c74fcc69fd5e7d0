// A display inhibitor list set by hand; counts the reads asked for.
#pragma once

#include "platform/display_inhibitors.h"

namespace quillet {

class FakeDisplayInhibitors final : public DisplayInhibitors {
public:
    bool othersKeepDisplayAwake() const override { return cached; }
    void reread() override { ++rereads; }

    bool cached = false;
    int rereads = 0;
};

} // namespace quillet
