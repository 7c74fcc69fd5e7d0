/*
 * Keeps a click-through window in its layer and lends its area to one content view. Frames come in
 * y-up coordinates and are flipped into Qt's on the way in and back on the way out. orderFront()
 * marks the native window once, shows it and restacks it; orderOut() gives the content back before
 * closing, and the destructor does so too, so a hosted view outlives its window.
 */
#include "effects/overlay_window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace quillet {

namespace {

// Position and size are rounded apart, so frame() gives back whole numbers, which can differ from
// the fractions passed in.
QRect toQt(const Rect& yUp)
{
    const Rect down = yUp.flipped();
    return QRect(qRound(down.minX), qRound(down.minY), qRound(down.width), qRound(down.height));
}

} // namespace

OverlayWindow::OverlayWindow(const Rect& frame, bool translucent, bool behind, Mark mark)
    : QWidget(nullptr)
    , translucent_(translucent)
    , behind_(behind)
    , mark_(std::move(mark))
{
    setWindowFlags(flagsFor(behind));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // orderOut() closes the window, which must neither delete it under its owner nor count as the
    // last window that ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    if (translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Opaque: whatever is not painted shows black.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }
    setGeometry(toQt(frame));
}

OverlayWindow::~OverlayWindow() { clearContent(); }

Qt::WindowFlags OverlayWindow::flagsFor(bool behind) const
{
    // Unmanaged: a window manager's frame around it would catch the clicks
    // that its empty input region lets through.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
        | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput;
    flags |= behind ? Qt::WindowStaysOnBottomHint : Qt::WindowStaysOnTopHint;
    return flags;
}

Rect OverlayWindow::frame() const
{
    const QRect g = geometry();
    return Rect {double(g.x()), double(g.y()), double(g.width()), double(g.height())}.flipped();
}

void OverlayWindow::setFrame(const Rect& frame)
{
    const QRect wanted = toQt(frame);
    if (geometry() != wanted)
        setGeometry(wanted);
}

void OverlayWindow::host(QWidget* view, QSize size)
{
    if (!view)
        return;
    // Another view is handed back first; hosting the same one again just sets its place and size.
    if (content_ && content_ != view)
        clearContent();
    content_ = view;
    view->setParent(this);
    view->setGeometry(QRect(QPoint(0, 0), size));
    view->show();
}

void OverlayWindow::clearContent()
{
    if (!content_)
        return;
    // Forgotten before it is hidden, so code run by the hiding already finds no content. Without a
    // parent, the view is the caller's to delete.
    QWidget* view = content_;
    content_ = nullptr;
    view->hide();
    view->setParent(nullptr);
}

void OverlayWindow::setStill(std::optional<QImage> still)
{
    still_ = std::move(still);
    update();
}

void OverlayWindow::setBehind(bool behind)
{
    if (behind == behind_)
        return;
    behind_ = behind;
    const Qt::WindowFlags flags = flagsFor(behind);
    if (QWindow* handle = windowHandle()) {
        // A widget's own flag change would hide and remake the window.
        overrideWindowFlags(flags);
        // The override above changes the widget's own record alone; the native window has to be
        // told separately.
        handle->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
    if (isVisible())
        orderFront();
}

void OverlayWindow::orderFront()
{
    // winId() creates the native window if there is none yet, which gives the mark an id to work
    // on before show().
    if (!marked_ && mark_) {
        // Hints go on before the window is first mapped.
        winId();
        mark_(winId());
        marked_ = true;
    }
    show();
    // Unmanaged windows keep their place in the stack: top or bottom.
    if (behind_)
        lower();
    else
        raise();
}

void OverlayWindow::orderOut()
{
    clearContent();
    hide();
    close();
}

void OverlayWindow::paintEvent(QPaintEvent* event)
{
    // With nothing painted, a translucent window stays clear. An opaque one has promised Qt to
    // fill its pixels, so it goes on to the still or to black.
    if (!still_ && translucent_)
        return;
    QPainter painter(this);
    if (still_)
        painter.drawImage(QRectF(rect()), *still_);
    else
        painter.fillRect(event->rect(), Qt::black);
}

} // namespace quillet
