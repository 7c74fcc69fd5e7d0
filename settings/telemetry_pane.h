// The Telemetry pane: the one switch for the anonymous usage data, what is
// and is never shared, and the privacy policy. Empty while no live
// telemetry collects, so it never claims to send anything.
#pragma once

#include <QWidget>

class QCheckBox;

namespace quillet {

struct SettingsContext;

class TelemetryPane : public QWidget {
    Q_OBJECT

public:
    explicit TelemetryPane(SettingsContext& context, QWidget* parent = nullptr);

    // Null when the pane is empty.
    QCheckBox* toggle() const { return toggle_; }

private:
    SettingsContext& context_;
    QCheckBox* toggle_ = nullptr;
};

} // namespace quillet
