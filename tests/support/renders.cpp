#include "tests/support/renders.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace quillet::testing {

QImage renderWidget(QWidget& widget, const QColor& ground)
{
    QImage image(widget.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

void saveRender(const QImage& image, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/renders");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void ManualAnimations::step(qint64 ms)
{
    // Animations join the timer through a queued call.
    QCoreApplication::processEvents();
    now_ += ms;
    advance();
}

} // namespace quillet::testing
