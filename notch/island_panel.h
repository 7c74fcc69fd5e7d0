// The window that carries one island on one screen: borderless, above other
// windows on every workspace, never activated by showing or clicking it.
// It takes the keyboard only while the after-focus note asks for it.
//
// X11 notes: Qt's flags give the frameless, always-on-top tool window and
// WM_HINTS input=False (WindowDoesNotAcceptFocus). The dock window type,
// sticky, skip-taskbar/pager and "all desktops" have no Qt flag (Qt writes
// its own utility type) and go through WindowHints. Stacking above another
// program's full-screen window has no managed-window equivalent; the
// island hides over full-screen windows instead.
//
// Without a compositing manager a translucent window shows black where it
// is clear, so the panel then shapes its window to the island's outline.
#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

#include "notch/island_hover_view.h"
#include "platform/screens.h"
#include "platform/window_hints.h"

namespace quillet {

class IslandState;

class IslandPanel : public QWidget {
    Q_OBJECT

public:
    static Qt::WindowFlags panelFlags();

    // `frame` is in y-up global coordinates, like the screens.
    explicit IslandPanel(const Rect& frame, std::shared_ptr<WindowHints> hints = nullptr);

    void setFrame(const Rect& frame);
    // The window-system rectangle for a y-up frame: rounded outwards, so the
    // island's fractional width fits.
    static QRect windowRect(const Rect& frame);

    bool acceptsKeyboard() const { return acceptsKeyboard_; }
    // While false the window manager is asked never to focus the panel.
    void setAcceptsKeyboard(bool accepts);
    // Gives the panel the keyboard; does nothing unless it accepts it.
    void takeKeyboard();
    bool isKey() const { return isKey_; }
    // Told true once the panel became the active window, false once it stopped.
    std::function<void(bool isKey)> onKeyChange;

    IslandHoverView* hoverView() const { return hover_; }

    // The island whose outline bounds the window while no compositor runs;
    // the mask follows each change of the state and of the panel's size.
    void followOutline(const IslandState* state);
    // True while the window is cut to the outline (no compositor).
    bool isShapedToOutline() const { return shaped_; }
    // The window region for an outline: the part inside the panel, or the
    // whole panel when none is. Never empty: an X11 shape also bounds where
    // the window takes the pointer, and the hidden pill's strip must keep
    // taking it so the pill can come back.
    static QRegion outlineRegion(const QPainterPath& outline, const QSize& size);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateOutline();

    std::shared_ptr<WindowHints> hints_;
    QPointer<const IslandState> outlineState_;
    QMetaObject::Connection outlineConnection_;
    bool compositor_ = true;
    bool shaped_ = false;
    IslandHoverView* hover_;
    bool acceptsKeyboard_ = false;
    bool isKey_ = false;
};

} // namespace quillet
