#include "notch/notch_effect_window.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

#include "notch/notch_effect_view.h"
#include "platform/window_level.h"

namespace quillet {

namespace {

// Whether `widget` shows at all inside `window`: a fully faded view paints nothing.
bool isShown(const QWidget* widget, const QWidget* window)
{
    if (!widget->isVisibleTo(window))
        return false;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (fade && fade->isEnabled() && fade->opacity() <= 0)
            return false;
    }
    return true;
}

} // namespace

Qt::WindowFlags NotchEffectWindow::windowFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
        | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint;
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

NotchEffectWindow::NotchEffectWindow(const NotchGeometry& geometry, std::shared_ptr<WindowHints> hints)
    : QWidget(nullptr, windowFlags())
    , hints_(std::move(hints))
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

NotchEffectWindow::~NotchEffectWindow() { letGo(); }

void NotchEffectWindow::place(const NotchGeometry& geometry)
{
    setGeometry(windowRect(frameFor(geometry)));
    // A rebuilt island may have moved its panel too.
    if (keptBelow_ && panel_ && hints_)
        hints_->keepBelow(quintptr(winId()), quintptr(panel_->winId()));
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
    updateShape();
}

void NotchEffectWindow::orderBelow(QWidget* panel)
{
    panel_ = panel;
    // Stacked before it is mapped, so it never shows over the panel.
    if (hints_ && panel && panel->isVisible()) {
        keptBelow_ = quintptr(winId());
        hints_->keepBelow(keptBelow_, quintptr(panel->winId()));
    }
    if (!isVisible())
        show();
}

void NotchEffectWindow::letGo()
{
    if (!keptBelow_)
        return;
    if (hints_)
        hints_->keepBelow(keptBelow_, 0);
    keptBelow_ = 0;
}

QRegion NotchEffectWindow::drawnRegion() const
{
    QRegion drawn;
    for (const NotchEffectView* view : findChildren<NotchEffectView*>())
        if (isShown(view, this))
            drawn += view->drawnRegion().translated(view->mapTo(this, QPoint(0, 0)));
    return drawn;
}

QRegion NotchEffectWindow::shapeFor(const QRegion& drawn, const QSize& size)
{
    const QRegion inside = drawn.intersected(QRect(QPoint(0, 0), size));
    return inside.isEmpty() ? QRegion(-1, -1, 1, 1) : inside;
}

void NotchEffectWindow::updateShape()
{
    QWindow* handle = windowHandle();
    if (!handle)
        return;
    if (compositor_ || size().isEmpty()) {
        if (shaped_) {
            handle->setMask(QRegion());
            shaped_ = false;
        }
        return;
    }
    // Cut on the native window only: a widget mask would also clip the
    // painting, and a line that grows would be cut to the last shape.
    const QRegion shape = shapeFor(drawnRegion(), size());
    if (!shaped_ || shape != handle->mask())
        handle->setMask(shape);
    shaped_ = true;
}

bool NotchEffectWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Each repaint of the window: the drawings may have changed.
    if (event->type() == QEvent::UpdateRequest)
        updateShape();
    return handled;
}

void NotchEffectWindow::showEvent(QShowEvent* event)
{
    // A compositor may have started or stopped since the last show; the
    // shape goes on before the window is mapped.
    compositor_ = !hints_ || hints_->hasCompositor();
    updateShape();
    QWidget::showEvent(event);
}

void NotchEffectWindow::hideEvent(QHideEvent* event)
{
    letGo();
    QWidget::hideEvent(event);
}

void NotchEffectWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateShape();
}

} // namespace quillet
