#include "effects/fake_melting_surface.h"

namespace quillet {

FakeMeltingSurface::FakeMeltingSurface()
    : view_(new QWidget)
{
}

FakeMeltingSurface::~FakeMeltingSurface()
{
    // The view is the window's once a window took it.
    if (view_ && !view_->parent())
        delete view_;
}

QWidget* FakeMeltingSurface::view()
{
    return view_;
}

void FakeMeltingSurface::startMelt()
{
    // One melt task at most, and none once a copy is kept.
    if (melts == 0)
        ++melts;
}

} // namespace quillet
