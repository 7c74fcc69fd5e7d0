// The Esc notice as drawn: a dark rounded plate with a drawn Esc key cap and
// "Press Esc to quit this effect". It fades and scales in and out with the
// model. Without a compositor the plate is always the opaque look, since
// its window cannot be see-through there.
#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace quillet {

class EscNoticeModel;

class EscNoticeView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kCornerRadius = 24;
    static constexpr double kPaddingX = 24;
    static constexpr double kPaddingY = 20;
    static constexpr double kSpacing = 14;
    static constexpr double kCapWidth = 46;
    static constexpr double kCapHeight = 34;
    static constexpr double kCapRadius = 8;
    static constexpr double kHiddenScale = 0.94;
    static constexpr int kShowMs = 250;
    static constexpr int kHideMs = 350;

    EscNoticeView(EscNoticeModel& model, bool translucent, QWidget* parent = nullptr);

    static QString text();
    QSize sizeHint() const override;
    // 0 hidden ... 1 shown, as the fade stands now.
    double presence() const { return presence_; }
    // The plate's outline in the view's coordinates.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QFont textFont() const;
    QFont capFont() const;
    void paintCap(QPainter& painter, const QRectF& cap) const;

    EscNoticeModel& model_;
    bool translucent_;
    double presence_ = 0;
    QVariantAnimation fade_;
};

} // namespace quillet
