// A vertical scroll view for long picker lists with a scroller of its own
// that stays in sight for as long as the content is taller than the view.
// It can open once with a given row centred: the row whose object name is
// `startAt`, when the content first overflows, without animation. A view
// made again starts afresh; no position is remembered.
#pragma once

#include <QScrollArea>
#include <QString>

#include <optional>

#include "core/scroller_metrics.h"

namespace quillet {

class PersistentScrollStrip;

class PersistentScrollView : public QScrollArea {
    Q_OBJECT

public:
    explicit PersistentScrollView(std::optional<QString> startAt = std::nullopt, QWidget* parent = nullptr);

    ScrollerMetrics metrics() const;
    PersistentScrollStrip* strip() const { return strip_; }
    void setIncreasedContrast(bool on);
    bool didStart() const { return didStart_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void startScroll();

    std::optional<QString> startAt_;
    bool didStart_ = false;
    PersistentScrollStrip* strip_ = nullptr;
};

} // namespace quillet
