#include "notch/island_panel.h"

#include <QGuiApplication>
#include <QPalette>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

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
    // Showing the panel must never take focus from the user's window.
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
    if (hints_)
        hints_->markAsIsland(quintptr(winId()));
    QWidget::showEvent(event);
}

} // namespace quillet
