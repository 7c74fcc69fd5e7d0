// Re-sends what the settings window follows of the program: the timer mode
// or its wording changed, or the display options did.
#pragma once

#include <QObject>

namespace quillet {

class SettingsNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void modesChanged();
    void displayOptionsChanged();
};

} // namespace quillet
