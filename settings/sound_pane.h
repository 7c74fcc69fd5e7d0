// The Sound pane: the chosen chime with its player and the way to the chime
// page, the chime switch, and whether notifications may show. Rebuilt when
// the chime settings, the timer mode or the notification access change.
#pragma once

#include <QPointer>
#include <QWidget>

namespace quillet {

class SettingsNavigation;
struct SettingsContext;

class SoundPane : public QWidget {
    Q_OBJECT

public:
    SoundPane(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* build();

    SettingsContext& context_;
    SettingsNavigation& navigation_;
    QPointer<QWidget> content_;
};

} // namespace quillet
