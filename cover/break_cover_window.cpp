#include "cover/break_cover_window.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_words_view.h"
#include "platform/window_level.h"

namespace quillet {

namespace {

// The toolkit's modifier keys: pressed alone they are no key press.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

// Ctrl with q, w, h or ",": quit, close, hide and the settings elsewhere.
bool isSwallowedShortcut(bool control, char32_t character)
{
    return control && (character == U'q' || character == U'w' || character == U'h' || character == U',');
}

// A view holding a native window (a GL surface) cannot be drawn through an
// opacity effect; it is shown or hidden instead.
bool holdsNativeWindow(const QWidget& view)
{
    if (view.windowHandle() || view.testAttribute(Qt::WA_NativeWindow))
        return true;
    const auto children = view.findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [](const QWidget* child) {
        return child->windowHandle() || child->testAttribute(Qt::WA_NativeWindow);
    });
}

} // namespace

BreakCoverWindow::BreakCoverWindow(const QRect& frame, std::shared_ptr<CoverWindowSystem> system, bool translucent)
    : QWidget(nullptr)
    , system_(std::move(system))
    , translucent_(translucent)
{
    setWindowFlags(flagsFor(false));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    // The screen photographer keeps windows at the effects' level in its photos.
    setProperty(WindowLevel::kProperty, WindowLevel::kEffect);
    if (translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Every pixel is painted: the backdrop's still, or black.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }
    setGeometry(frame);
    // Made now, so the input region is empty before the window is ever mapped.
    winId();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    if (system_)
        system_->setTakesInput(winId(), false);
}

BreakCoverWindow::~BreakCoverWindow()
{
    if (system_)
        system_->releaseKeyboard(windowNumber());
    // The effect's view goes back to its surface, which deletes it.
    takeEffectView();
}

Qt::WindowFlags BreakCoverWindow::flagsFor(bool catching) const
{
    // Unmanaged (override-redirect): above full-screen programs, on every
    // desktop, never framed, focused or lowered by a window manager. The
    // splash type is one a compositor leaves without a shadow.
    Qt::WindowFlags flags = Qt::SplashScreen | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
        | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint;
    // WM_HINTS input = False until the window catches.
    if (!catching)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

void BreakCoverWindow::applyFlags()
{
    const Qt::WindowFlags flags = flagsFor(catching_);
    if (QWindow* handle = windowHandle()) {
        // A widget's own flag change would hide the window and make it anew.
        overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void BreakCoverWindow::setCatching(bool catching)
{
    if (catching == catching_)
        return;
    catching_ = catching;
    applyFlags();
    if (system_)
        system_->setTakesInput(windowNumber(), catching);
    if (!catching) {
        if (system_)
            system_->releaseKeyboard(windowNumber());
        reportKeyboard(false);
    }
}

Expected<Done, KeyboardGrabError> BreakCoverWindow::makeKey()
{
    if (!system_)
        return unexpected(KeyboardGrabError::unavailable);
    if (!catching_)
        return unexpected(KeyboardGrabError::unavailable);
    if (!isVisible())
        return unexpected(KeyboardGrabError::notViewable);
    QPointer<BreakCoverWindow> self(this);
    auto grabbed = system_->grabKeyboard(windowNumber(), [self](const CoverWindowSystem::KeyPress& key) {
        if (!self)
            return;
        if (key.escape)
            self->onEscape();
        else
            self->onKey();
    });
    if (!grabbed)
        return grabbed;
    raiseToTop();
    reportKeyboard(true);
    return grabbed;
}

bool BreakCoverWindow::isKey() const { return system_ && system_->holdsKeyboard(windowNumber()); }

void BreakCoverWindow::reportKeyboard(bool has)
{
    if (has == hasKeyboard_)
        return;
    hasKeyboard_ = has;
    onKeyboard(has);
}

// Layers --------------------------------------------------------------------

void BreakCoverWindow::place(QWidget* layer)
{
    layer->setParent(this);
    layer->setGeometry(rect());
    layer->show();
    if (backdrop_)
        backdrop_->lower();
    if (effect_)
        effect_->raise();
    if (words_)
        words_->raise();
}

void BreakCoverWindow::setBackdrop(QWidget* backdrop)
{
    if (backdrop == backdrop_)
        return;
    delete backdrop_.data();
    backdrop_ = backdrop;
    if (backdrop) {
        place(backdrop);
        applyOpacity();
    }
}

void BreakCoverWindow::setEffectView(QWidget* view)
{
    if (view == effect_)
        return;
    takeEffectView();
    effect_ = view;
    if (!view)
        return;
    place(view);
    applyOpacity();
}

QWidget* BreakCoverWindow::takeEffectView()
{
    if (!effect_)
        return nullptr;
    QWidget* view = effect_;
    effect_ = nullptr;
    if (effectOpacity_ && view->graphicsEffect() == effectOpacity_)
        view->setGraphicsEffect(nullptr);
    view->hide();
    view->setParent(nullptr);
    return view;
}

void BreakCoverWindow::setWordsView(QWidget* words)
{
    if (words == words_)
        return;
    delete words_.data();
    words_ = words;
    if (words) {
        place(words);
        applyOpacity();
    }
}

void BreakCoverWindow::setEffectLevel(double level)
{
    level = std::clamp(level, 0.0, 1.0);
    if (level == effectLevel_)
        return;
    effectLevel_ = level;
    applyOpacity();
}

void BreakCoverWindow::setFade(double fade)
{
    fade = std::clamp(fade, 0.0, 1.0);
    if (fade == fade_)
        return;
    fade_ = fade;
    applyOpacity();
}

void BreakCoverWindow::applyOpacity()
{
    if (effect_) {
        const double opacity = effectLevel_ * fade_;
        if (holdsNativeWindow(*effect_)) {
            effect_->setVisible(opacity > 0);
        } else if (opacity >= 1) {
            effect_->setGraphicsEffect(nullptr);
            effect_->show();
        } else {
            // The opacity effect draws the view through a copy: only while it fades.
            if (!effectOpacity_ || effect_->graphicsEffect() != effectOpacity_) {
                effectOpacity_ = new QGraphicsOpacityEffect;
                effect_->setGraphicsEffect(effectOpacity_);
            }
            effectOpacity_->setOpacity(opacity);
            effect_->setVisible(opacity > 0);
        }
    }
    if (auto* backdrop = qobject_cast<BreakCoverBackdrop*>(backdrop_.data()))
        backdrop->setWindowFade(fade_);
    if (!words_)
        return;
    if (auto* words = qobject_cast<BreakCoverWordsView*>(words_.data())) {
        words->setWindowFade(fade_);
    } else if (fade_ >= 1) {
        words_->setGraphicsEffect(nullptr);
    } else {
        if (!wordsOpacity_ || words_->graphicsEffect() != wordsOpacity_) {
            wordsOpacity_ = new QGraphicsOpacityEffect;
            words_->setGraphicsEffect(wordsOpacity_);
        }
        wordsOpacity_->setOpacity(fade_);
    }
    words_->setVisible(fade_ > 0);
}

// Showing -------------------------------------------------------------------

void BreakCoverWindow::orderFront()
{
    show();
    raiseToTop();
}

void BreakCoverWindow::raiseToTop()
{
    if (!isVisible())
        return;
    if (system_)
        system_->raise(windowNumber());
    else
        raise();
}

void BreakCoverWindow::orderOut()
{
    if (system_)
        system_->releaseKeyboard(windowNumber());
    reportKeyboard(false);
    hide();
    close();
}

quintptr BreakCoverWindow::windowNumber() const { return internalWinId(); }

// Events --------------------------------------------------------------------

void BreakCoverWindow::paintEvent(QPaintEvent*)
{
    if (translucent_)
        return;
    // Whatever the backdrop leaves is black, as it would be anyway.
    QPainter(this).fillRect(rect(), Qt::black);
}

void BreakCoverWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* layer : {backdrop_.data(), effect_.data(), words_.data()})
        if (layer)
            layer->setGeometry(rect());
}

void BreakCoverWindow::keyPressEvent(QKeyEvent* event)
{
    // Every key stays here: nothing beeps or travels further.
    event->accept();
    if (isModifierKey(event->key()))
        return;
    if (event->key() == Qt::Key_Escape) {
        onEscape();
        return;
    }
    onKey();
}

void BreakCoverWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

bool BreakCoverWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The program's quit, close, hide and settings shortcuts do not fire
        // through the cover: they arrive here as key presses. Others fire.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = QKeySequence(key->key()).toString().toLower();
        const char32_t character = text.size() == 1 ? char32_t(text.at(0).unicode()) : 0;
        if (isSwallowedShortcut(key->modifiers() & Qt::ControlModifier, character))
            event->accept();
        else
            event->ignore();
        return true;
    }
    default: break;
    }
    return QWidget::event(event);
}

bool BreakCoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress) {
        if (!catching_)
            return true;
        // After the window and its layers have handled the press.
        QPointer<BreakCoverWindow> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->onClick();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet
