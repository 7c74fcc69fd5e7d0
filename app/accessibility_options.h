// An observable copy of the desktop's accessibility display settings,
// re-read whenever the desktop says one of its settings changed.
#pragma once

#include <QObject>

#include <memory>

#include "core/display_options.h"
#include "platform/desktop_settings.h"

namespace quillet {

class AccessibilityOptions : public QObject {
    Q_OBJECT

public:
    explicit AccessibilityOptions(std::shared_ptr<DesktopSettings> desktop, QObject* parent = nullptr);
    ~AccessibilityOptions() override;

    const DisplayOptions& current() const { return current_; }
    // Observers hear of it only when a flag differs.
    void setCurrent(DisplayOptions options);
    // Reads the desktop again; logs and stores a value that differs.
    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<DesktopSettings> desktop_;
    DisplayOptions current_;
};

} // namespace quillet
