// A melting surface's blurred copy of its photo and the cover's look over
// it: made at most once (a failed melt is not tried again), never after the
// surface stopped, and deleted with the surface's other pictures. Main
// thread only.
#pragma once

#include <QSize>

#include "effects/cover_melting.h"

namespace quillet {

class EffectGPU;

class CoverMeltCopy {
public:
    CoverMeltCopy() = default;
    CoverMeltCopy(const CoverMeltCopy&) = delete;
    CoverMeltCopy& operator=(const CoverMeltCopy&) = delete;

    // Melts `photo` (of `size`, written by the GPU's shared context) unless
    // a copy was made or tried; `surfaceName` opens the log line.
    void make(EffectGPU& gpu, unsigned photo, QSize size, double scale, const char* surfaceName);
    // No copy is made from now on.
    void stopTrying() { tried_ = true; }
    // Deletes the copy in the GPU's context.
    void release(EffectGPU& gpu);

    // 0 while there is none.
    unsigned texture() const { return texture_; }

    // Drawn only while the copy exists.
    CoverMeltLook look = CoverMeltLook::none();

private:
    unsigned texture_ = 0;
    QSize size_;
    bool tried_ = false;
};

} // namespace quillet
