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
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "notch/island_hover_view.h"
#include "platform/screens.h"
#include "platform/window_hints.h"

namespace quillet {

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

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<WindowHints> hints_;
    IslandHoverView* hover_;
    bool acceptsKeyboard_ = false;
    bool isKey_ = false;
};

} // namespace quillet
