// The break page's line: a focus part that fills, then a glowing break part
// with a snowflake that fades in as it fills.
#pragma once

#include <QColor>
#include <QWidget>

#include "core/intro_step.h"

namespace quillet {

class IntroFillingLine final : public QWidget {
    Q_OBJECT
public:
    explicit IntroFillingLine(QWidget* parent = nullptr);

    void setLine(const IntroTimeline& line);
    void setProgress(double progress);
    double progress() const { return progress_; }
    void setColours(const QColor& focus, const QColor& rest, const QColor& snowflake, double glow);

    // Where the parts and the snowflake sit, in widget coordinates.
    QRectF focusRect() const;
    QRectF restRect() const;
    QRectF snowflakeRect() const;
    double snowflakeOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IntroTimeline line_ {318, 16};
    double progress_ = 0;
    QColor focus_, rest_, snowflake_;
    double glow_ = 0.35;
};

} // namespace quillet
