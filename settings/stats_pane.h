// The Stats pane: rounds and focused time for today and this week, as the
// stats model last read them, and which weekday starts a week. Dashes stand
// in until the first read is in; a read that fails leaves what shows.
#pragma once

#include <QWidget>

class QLabel;

namespace quillet {

struct SettingsContext;

class StatsPane : public QWidget {
    Q_OBJECT

public:
    explicit StatsPane(SettingsContext& context, QWidget* parent = nullptr);

    QLabel* footer() const { return footer_; }

private:
    void refresh();

    SettingsContext& context_;
    QLabel* values_[4] {};
    QLabel* labels_[4] {};
    QLabel* footer_ = nullptr;
};

} // namespace quillet
