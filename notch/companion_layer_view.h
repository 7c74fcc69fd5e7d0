// A widget of size × size points that shows one companion, for the places
// that show a companion on its own (the settings' pickers and previews). It
// moves only while it is visible and live.
#pragma once

#include <QWidget>

#include "core/companion.h"
#include "core/display_options.h"
#include "notch/companion_view.h"

namespace quillet {

class CompanionLayerView final : public QWidget {
public:
    // Moves on `clock`, the program's one frame clock; without one it stands still.
    explicit CompanionLayerView(NotchFrameClock* clock, double size = 16, QWidget* parent = nullptr);

    // Live unless `options` asks for reduced motion.
    void show(Companion companion, const QColor& color, bool isLive, const DisplayOptions& options = {});
    const CompanionView& view() const { return view_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double size_;
    CompanionView view_;
};

} // namespace quillet
