// What the Esc notice's view shows: whether it is visible (the view fades and
// scales with it) and the accessibility options it is drawn with.
#pragma once

#include <QObject>

#include "core/display_options.h"

namespace quillet {

class EscNoticeModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isVisible() const { return isVisible_; }
    const DisplayOptions& options() const { return options_; }
    // Both notify only on a difference.
    void setVisible(bool value);
    void setOptions(const DisplayOptions& value);

Q_SIGNALS:
    void visibleChanged();
    void optionsChanged();

private:
    bool isVisible_ = false;
    DisplayOptions options_;
};

} // namespace quillet
