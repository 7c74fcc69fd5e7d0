/*
 * Counts input in its own event handlers and fills its whole area with the constructor's colour,
 * at a fixed place and size.
 */
#include "tests/support/below_window.h"

#include <QPainter>

namespace quillet::testing {

BelowWindow::BelowWindow(const QColor& colour) : colour_(colour)
{
    setWindowTitle(QStringLiteral("below"));
    setGeometry(500, 300, 600, 400);
}

void BelowWindow::mousePressEvent(QMouseEvent*) { ++presses; }

void BelowWindow::keyPressEvent(QKeyEvent*) { ++keys; }

void BelowWindow::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), colour_); }

} // namespace quillet::testing
