// One screen's drawing of a show. The stage hosts its view in the screen's
// window, starts it once the window is up, tells it when the exit begins and
// stops it before the window closes. A show handed to the break cover is not
// stopped: the cover stops the surfaces when it is done with them.
#pragma once

class QWidget;

namespace quillet {

class EffectSurface {
public:
    virtual ~EffectSurface() = default;
    EffectSurface() = default;
    EffectSurface(const EffectSurface&) = delete;
    EffectSurface& operator=(const EffectSurface&) = delete;

    // The window's content; owned by the surface until a window takes it.
    virtual QWidget* view() = 0;
    virtual void start() = 0;
    // Right after the clock got its leaving value; surfaces that read the
    // clock while drawing do nothing here.
    virtual void leavingChanged() = 0;
    // Let go of display links, animations and frame resources.
    virtual void stop() = 0;
};

} // namespace quillet
