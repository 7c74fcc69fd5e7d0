// The click-through window around one island that carries the notch
// drawings. It sits directly below the island's panel and above other
// windows, and never takes the pointer or the keyboard: the pointer goes to
// whatever lies below it.
//
// X11 notes: no window manager handles it (override-redirect), since a
// manager's frame around it would catch the clicks its empty input region
// lets through. It keeps its place under the panel through WindowHints,
// also when the window manager raises or remaps the panel. Without a
// compositing manager its clear parts would show black, so it is then cut
// to what its drawings cover.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

#include "core/notch_geometry.h"
#include "platform/screens.h"
#include "platform/window_hints.h"

namespace quillet {

class NotchEffectWindow : public QWidget {
    Q_OBJECT

public:
    // Room around the timer's open size for the drawings to spill over.
    static constexpr double kExtraWidth = 96;
    static constexpr double kExtraHeight = 48;

    static Qt::WindowFlags windowFlags();
    // y-up, top-centred on the island.
    static Rect frameFor(const NotchGeometry& geometry);
    // The window-system rectangle: whole pixels, the left edge rounded down.
    static QRect windowRect(const Rect& frame);

    explicit NotchEffectWindow(const NotchGeometry& geometry, std::shared_ptr<WindowHints> hints = nullptr);
    ~NotchEffectWindow() override;

    void place(const NotchGeometry& geometry);
    // The drawing layer; the window takes it over.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Shown if needed, without activating, and stacked right under `panel`
    // from now on. Call it again when the panel was shown again.
    void orderBelow(QWidget* panel);

    // True while the window is cut to what it draws (no compositor).
    bool isShapedToDrawing() const { return shaped_; }
    // What the notch views in the window draw now, in window coordinates.
    QRegion drawnRegion() const;
    // The window shape for a drawn region. An empty shape would mean "not
    // shaped" to the toolkit, so nothing drawn is a pixel outside the window.
    static QRegion shapeFor(const QRegion& drawn, const QSize& size);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();
    void letGo();

    std::shared_ptr<WindowHints> hints_;
    QPointer<QWidget> content_;
    QPointer<QWidget> panel_;
    quintptr keptBelow_ = 0;
    bool compositor_ = true;
    bool shaped_ = false;
};

} // namespace quillet
