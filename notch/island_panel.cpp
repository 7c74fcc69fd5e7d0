#include "notch/island_panel.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPolygon>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "notch/island_shape.h"
#include "notch/island_state.h"
#include "platform/window_level.h"

namespace quillet {

Qt::WindowFlags IslandPanel::panelFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
        | Qt::NoDropShadowWindowHint;
}

IslandPanel::IslandPanel(const Rect& frame, std::shared_ptr<WindowHints> hints)
    : QWidget(nullptr, panelFlags())
    , hints_(std::move(hints))
    , hover_(new IslandHoverView(this))
{
    compositor_ = !hints_ || hints_->hasCompositor();
    // Showing the panel must never take focus from the user's window.
    setProperty(WindowLevel::kProperty, WindowLevel::kIsland);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Closing hides it; the controller decides when it goes away.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);

    // Materials and text keep their active look although the panel is
    // almost never the active window.
    QPalette look = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        look.setBrush(QPalette::Inactive, r, look.brush(QPalette::Active, r));
    }
    setPalette(look);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(hover_);
    setFrame(frame);
}

QRect IslandPanel::windowRect(const Rect& frame)
{
    const Rect down = frame.flipped();
    return QRectF(down.minX, down.minY, down.width, down.height).toAlignedRect();
}

void IslandPanel::setFrame(const Rect& frame)
{
    setGeometry(windowRect(frame));
}

void IslandPanel::setAcceptsKeyboard(bool accepts)
{
    Q_ASSERT(thread() == QThread::currentThread());
    if (accepts == acceptsKeyboard_)
        return;
    acceptsKeyboard_ = accepts;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
    // Changed on the live window: setWindowFlags would hide and recreate it.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) {
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
        if (hints_)
            hints_->reassertIslandType(quintptr(winId()));
    }
    setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

void IslandPanel::takeKeyboard()
{
    if (!acceptsKeyboard_ || !isVisible())
        return;
    raise();
    activateWindow();
    if (QWindow* handle = windowHandle())
        handle->requestActivate();
}

bool IslandPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager that copies a shaped window's outline to its frame
    // reshapes the frame on each resize, and the pointer gets a leave
    // without an enter although it never moved. Looked at again once the
    // leave is handled, a pointer still over the island counts as inside.
    if (shaped_ && event->type() == QEvent::Leave && watched == windowHandle())
        QTimer::singleShot(0, hover_, [hover = QPointer<IslandHoverView>(hover_)] {
            if (hover)
                hover->recheckPointer();
        });
    return QWidget::eventFilter(watched, event);
}

bool IslandPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        Q_ASSERT(thread() == QThread::currentThread());
        if (!isKey_) {
            isKey_ = true;
            if (onKeyChange)
                onKeyChange(true);
        }
        break;
    case QEvent::WindowDeactivate:
        Q_ASSERT(thread() == QThread::currentThread());
        if (isKey_) {
            isKey_ = false;
            if (onKeyChange)
                onKeyChange(false);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void IslandPanel::showEvent(QShowEvent* event)
{
    // Before the window is mapped: the window manager reads these at map time.
    if (hints_) {
        hints_->markAsIsland(quintptr(winId()));
        // A compositor may have started or stopped since the last show.
        compositor_ = hints_->hasCompositor();
    }
    updateOutline();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    QWidget::showEvent(event);
}

void IslandPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateOutline();
}

void IslandPanel::followOutline(const IslandState* state)
{
    disconnect(outlineConnection_);
    outlineState_ = state;
    if (state)
        outlineConnection_ = connect(state, &IslandState::changed, this, &IslandPanel::updateOutline);
    updateOutline();
}

QRegion IslandPanel::outlineRegion(const QPainterPath& outline, const QSize& size)
{
    const QRegion whole(QRect(QPoint(0, 0), size));
    const QRegion inside = QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill).intersected(whole);
    return inside.isEmpty() ? whole : inside;
}

void IslandPanel::updateOutline()
{
    const bool shape = !compositor_ && outlineState_ && !size().isEmpty();
    if (!shape) {
        if (shaped_) {
            clearMask();
            shaped_ = false;
        }
        return;
    }
    const QRegion region = outlineRegion(IslandShape(*outlineState_).path(QRectF(rect())), size());
    // The state changes on every animation frame; an unchanged shape is not sent again.
    if (!shaped_ || region != mask())
        setMask(region);
    shaped_ = true;
}

} // namespace quillet
