// The frameless window that stands over one screen while the break cover
// shows. On X11 it is an override-redirect window: no window manager places,
// frames, focuses or lowers it, it is on every desktop by itself, and it
// stays above full-screen programs. It never takes the focus by itself and
// lets every click through until its owner makes it catch; then clicks land
// on it and it may take the keyboard by an active grab (an unmanaged window
// is never given the focus). It turns Esc, other keys, the swallowed
// shortcuts, clicks and the gain and loss of the keyboard into four
// callbacks; what they mean is its owner's business. Main thread only.
//
// Inside, from the bottom up: the backdrop (which, without a compositor,
// paints a still of the screen first: there a clear pixel shows black), the
// effect's view and the words.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/expected.h"
#include "platform/cover_window_system.h"

class QGraphicsOpacityEffect;

namespace quillet {

class BreakCoverWindow final : public QWidget {
    Q_OBJECT

public:
    // The window's title and X11 name.
    static constexpr const char* kTitle = "Quillet";

    // `frame`: the screen's geometry in the toolkit's (y-down) coordinates.
    // `translucent`: a compositor runs, so clear pixels show what lies below.
    BreakCoverWindow(const QRect& frame, std::shared_ptr<CoverWindowSystem> system, bool translucent);
    ~BreakCoverWindow() override;

    // Esc, or the cancel shortcut.
    std::function<void()> onEscape = [] {};
    // Any other key, and Ctrl+Q, Ctrl+W, Ctrl+H and Ctrl+, swallowed.
    std::function<void()> onKey = [] {};
    // A mouse button went down on the window (after the window's own handling).
    std::function<void()> onClick = [] {};
    // The window got (true) or lost (false) the keyboard.
    std::function<void(bool)> onKeyboard = [](bool) {};

    // Catching: clicks land on the window and it may take the keyboard.
    // Not catching: a click-through overlay that gives the keyboard back.
    bool catching() const { return catching_; }
    void setCatching(bool catching);

    // Takes the keyboard and brings the window to the front; refused while
    // not catching or not on screen, or when another program holds the
    // keyboard.
    Expected<Done, KeyboardGrabError> makeKey();
    // The window has the keyboard (holds our grab).
    bool isKey() const;

    // The layers; the window owns each until it is replaced or taken back.
    void setBackdrop(QWidget* backdrop);
    QWidget* backdrop() const { return backdrop_; }
    // Between the backdrop and the words.
    void setEffectView(QWidget* view);
    // Takes the effect view out again, hidden and without a parent.
    QWidget* takeEffectView();
    QWidget* effectView() const { return effect_; }
    void setWordsView(QWidget* words);
    QWidget* wordsView() const { return words_; }

    // How much of the effect view shows, 0 ... 1 (times the fade).
    void setEffectLevel(double level);
    double effectLevel() const { return effectLevel_; }
    // The window's own fade, 0 ... 1: multiplies every layer (X11 window
    // opacity needs a compositor, so the fade is painted).
    void setFade(double fade);
    double fade() const { return fade_; }

    bool isTranslucent() const { return translucent_; }

    // Shows the window without activating it, above every other window.
    void orderFront();
    // Above every other window again (another program's window came up).
    void raiseToTop();
    // Gives the keyboard back, hides and closes; the window can be deleted.
    void orderOut();
    // The native window id; 0 before the window is made.
    quintptr windowNumber() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::WindowFlags flagsFor(bool catching) const;
    void applyFlags();
    void place(QWidget* layer);
    void applyOpacity();
    void reportKeyboard(bool has);

    std::shared_ptr<CoverWindowSystem> system_;
    bool translucent_;
    bool catching_ = false;
    bool hasKeyboard_ = false;
    QPointer<QWidget> backdrop_;
    QPointer<QWidget> effect_;
    QPointer<QWidget> words_;
    QPointer<QGraphicsOpacityEffect> effectOpacity_;
    QPointer<QGraphicsOpacityEffect> wordsOpacity_;
    double effectLevel_ = 0;
    double fade_ = 1;
};

} // namespace quillet
