/*
 * Wraps a widget so that mouse events pass through it, and deletes it only while it has no parent.
 */
#include "effects/hosted_surface.h"

namespace quillet {

HostedSurface::HostedSurface(std::unique_ptr<QWidget> content) : view_(content.release())
{
    if (view_)
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

HostedSurface::~HostedSurface()
{
    if (view_ && !view_->parent())
        delete view_.data();
}

} // namespace quillet
