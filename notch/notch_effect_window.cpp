#include "notch/notch_effect_window.h"

#include <QVBoxLayout>

#include <cmath>

#include "platform/window_level.h"

namespace quillet {

Qt::WindowFlags NotchEffectWindow::windowFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
        | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint;
}

Rect NotchEffectWindow::frameFor(const NotchGeometry& geometry)
{
    const auto open = geometry.openSize(IslandContent::timer);
    const double w = open.width + kExtraWidth;
    const double h = open.height + kExtraHeight;
    return {geometry.centreX - w / 2, geometry.top - h, w, h};
}

QRect NotchEffectWindow::windowRect(const Rect& frame)
{
    const Rect down = frame.flipped();
    return QRect(int(std::floor(down.minX)), int(std::floor(down.minY)), int(std::ceil(down.width)),
        int(std::ceil(down.height)));
}

NotchEffectWindow::NotchEffectWindow(const NotchGeometry& geometry)
    : QWidget(nullptr, windowFlags())
{
    setProperty(WindowLevel::kProperty, WindowLevel::kIsland);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    place(geometry);
}

void NotchEffectWindow::place(const NotchGeometry& geometry)
{
    setGeometry(windowRect(frameFor(geometry)));
}

void NotchEffectWindow::setContent(QWidget* content)
{
    if (content_)
        content_->deleteLater();
    content_ = content;
    if (content) {
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(content);
    }
}

void NotchEffectWindow::orderBelow(QWidget* panel)
{
    if (!isVisible())
        show();
    // Raising the panel again puts it right above us on the same level.
    if (panel && panel->isVisible())
        panel->raise();
}

} // namespace quillet
