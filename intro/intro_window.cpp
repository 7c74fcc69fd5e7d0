/*
 * Provides the intro's frameless window in two kinds: a titled one with content and a close
 * button, and a see-through hint that takes neither focus nor input. Both bypass the window
 * manager, so closing, activation and level are handled here. The button, the close keys and a
 * close event on the visible titled window all end in askToClose(), which just reports the wish.
 */
#include "intro/intro_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "platform/window_level.h"

namespace quillet {

namespace {

// The close button draws its own cross so it reads on both grounds.
class CloseButton final : public QToolButton {
public:
    explicit CloseButton(QWidget* parent) : QToolButton(parent)
    {
        setAccessibleName(QStringLiteral("Close"));
        setFocusPolicy(Qt::NoFocus);
        // Auto-raise makes the button repaint as the mouse enters and leaves, so paintEvent() can
        // change its ink.
        setAutoRaise(true);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        QColor ink = palette().color(QPalette::WindowText);
        ink.setAlphaF(underMouse() ? 0.9 : 0.55);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        constexpr double r = 4.5;
        p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    }
};

} // namespace

IntroWindow::IntroWindow(Kind kind, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), kind_(kind)
{
    setWindowTitle(QStringLiteral("Quillet"));
    setProperty(WindowLevel::kProperty, kLevel);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (kind_ == Kind::hint) {
        setWindowRole(QStringLiteral("quillet-intro-hint"));
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        setWindowFlag(Qt::WindowTransparentForInput);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The hint gets no close button, hence the checks on closeButton_ elsewhere.
        return;
    }
    setWindowRole(QStringLiteral("quillet-intro"));
    setFocusPolicy(Qt::StrongFocus);
    auto* button = new CloseButton(this);
    QObject::connect(button, &QToolButton::clicked, this, [this] { askToClose(); });
    closeButton_ = button;
    layoutChildren();
}

void IntroWindow::setContent(QWidget* content)
{
    if (content_ == content)
        return;
    // The window owns its content and deletes the old one at once, so this must not be called from
    // a handler of that old content.
    delete content_;
    content_ = content;
    if (content_) {
        // setParent() hides a widget, so show() has to follow.
        content_->setParent(this);
        content_->show();
    }
    layoutChildren();
    // New content lies above its older siblings and would cover the button.
    if (closeButton_)
        closeButton_->raise();
}

void IntroWindow::setGround(const QColor& ground)
{
    ground_ = ground;
    QPalette palette = this->palette();
    // A ground of lightness 100 gets white ink, one of 200 the dark tone; the close button draws
    // with this inherited colour.
    palette.setColor(QPalette::WindowText, ground.lightness() < 128 ? Qt::white : QColor(24, 20, 46));
    setPalette(palette);
    update();
}

void IntroWindow::bringForward()
{
    show();
    raise();
    if (kind_ == Kind::titled)
        activateWindow();
}

void IntroWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Repeats from a held key are accepted but not acted on, so one press makes one call.
        if (!event->isAutoRepeat())
            onEscape_();
        event->accept();
        return;
    }
    // The platform's own Close shortcut may differ from Ctrl+W, so that is tested separately.
    if (event->matches(QKeySequence::Close) || (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        if (!event->isAutoRepeat())
            askToClose();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IntroWindow::mousePressEvent(QMouseEvent* event)
{
    // Without a window manager a click does not give the keyboard back.
    activateWindow();
    QWidget::mousePressEvent(event);
}

void IntroWindow::paintEvent(QPaintEvent*)
{
    // Left unfilled, the hint's translucent background shows what lies behind it.
    if (kind_ == Kind::hint)
        return;
    QPainter(this).fillRect(rect(), ground_);
}

void IntroWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void IntroWindow::closeEvent(QCloseEvent* event)
{
    // Only the controller ends the intro; a close from outside only asks.
    if (kind_ == Kind::titled && isVisible()) {
        event->ignore();
        askToClose();
        return;
    }
    // Reached by the hint, and by a titled window that is already hidden.
    QWidget::closeEvent(event);
}

void IntroWindow::layoutChildren()
{
    // The title strip is transparent: the content runs under it.
    if (content_)
        content_->setGeometry(rect());
    if (closeButton_)
        closeButton_->setGeometry(width() - kTitleBarHeight, 0, kTitleBarHeight, kTitleBarHeight);
}

void IntroWindow::askToClose() { onCloseAsked_(); }

} // namespace quillet
