// A frameless window over one screen (or a part of it) that lets every click
// through, never takes the keyboard, sits above other windows (or behind
// them) and shows on every desktop. No window manager handles it: on X11 it
// is an override-redirect window, which is on every desktop by itself and
// keeps the place in the stack it was raised or lowered to. It hosts one content view. On a display
// that composites it is translucent; elsewhere clear pixels would show
// black, so it can paint a still of the screen under its content instead.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/screens.h"

namespace quillet {

class OverlayWindow final : public QWidget {
    Q_OBJECT

public:
    // Window-manager hints for the window before it is mapped.
    using Mark = std::function<void(quintptr windowId)>;

    // `frame`: y-up global coordinates.
    OverlayWindow(const Rect& frame, bool translucent, bool behind, Mark mark = {});
    ~OverlayWindow() override;

    bool isTranslucent() const { return translucent_; }
    bool isBehind() const { return behind_; }
    // The frame in y-up global coordinates.
    Rect frame() const;
    // Moves the window; nothing when it is already there.
    void setFrame(const Rect& frame);

    // Puts `view` in at the window's origin with `size`; the window owns it
    // until clearContent() gives it back.
    void host(QWidget* view, QSize size);
    QWidget* content() const { return content_; }
    // Takes the view out again, hidden and without a parent.
    void clearContent();

    // Painted under the content; none paints nothing (clear or black).
    void setStill(std::optional<QImage> still);
    bool hasStill() const { return still_.has_value(); }

    // Above or behind other windows; a shown window is brought to the front
    // of its layer.
    void setBehind(bool behind);
    // Shows the window without activating it.
    void orderFront();
    // Hides and closes it; the window can be deleted afterwards.
    void orderOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::WindowFlags flagsFor(bool behind) const;

    bool translucent_;
    bool behind_;
    Mark mark_;
    bool marked_ = false;
    QWidget* content_ = nullptr;
    std::optional<QImage> still_;
};

} // namespace quillet
