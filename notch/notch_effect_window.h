// The click-through window around one island that carries the notch
// drawings. It sits just below the island's panel, on the same level, and
// never takes the pointer or the keyboard: the pointer goes to whatever lies
// below it (an empty input shape on X11).
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/notch_geometry.h"
#include "platform/screens.h"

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

    explicit NotchEffectWindow(const NotchGeometry& geometry);

    void place(const NotchGeometry& geometry);
    // The drawing layer; the window takes it over.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Shown if needed and stacked right under `panel`, without activating.
    void orderBelow(QWidget* panel);

private:
    QPointer<QWidget> content_;
};

} // namespace quillet
