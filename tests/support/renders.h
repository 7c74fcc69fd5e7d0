// Offscreen renders of our views for tests: drawn onto a ground colour and
// saved under <test binary folder>/renders/ so a person can look at them.
#pragma once

#include <QAnimationDriver>
#include <QColor>
#include <QImage>
#include <QString>

class QWidget;

namespace quillet::testing {

// The widget and its children drawn onto a ground of `ground`.
QImage renderWidget(QWidget& widget, const QColor& ground);
// Saves `image` as renders/<name>.png beside the test binary.
void saveRender(const QImage& image, const QString& name);

// A picture of `size` points at `dpr`, filled with `ground`, to paint on.
QImage canvas(QSizeF size, qreal dpr = 1, const QColor& ground = Qt::transparent);
// The mean colour, alpha too, of a rectangle of pixels.
QColor meanColour(const QImage& image, QRect r);

// Moves every Qt animation by hand, so a view can be looked at once it settled.
class ManualAnimations final : public QAnimationDriver {
public:
    ManualAnimations() { install(); }
    ~ManualAnimations() override { uninstall(); }
    qint64 elapsed() const override { return now_; }
    void step(qint64 ms);

private:
    qint64 now_ = 0;
};

} // namespace quillet::testing
