// Another program's ordinary window for a test to put something over: one
// flat colour, counting the clicks and keys that reach it.
#pragma once

#include <QColor>
#include <QWidget>

namespace quillet::testing {

class BelowWindow final : public QWidget {
public:
    explicit BelowWindow(const QColor& colour);

    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_;
};

} // namespace quillet::testing
