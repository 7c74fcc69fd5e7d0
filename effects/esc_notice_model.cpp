/*
 * Stores each new value before signalling the change, so a slot that reads the model back gets the
 * current state.
 */
#include "effects/esc_notice_model.h"

namespace quillet {

void EscNoticeModel::setVisible(bool value)
{
    if (value == isVisible_)
        return;
    isVisible_ = value;
    emit visibleChanged();
}

void EscNoticeModel::setOptions(const DisplayOptions& value)
{
    if (value == options_)
        return;
    options_ = value;
    emit optionsChanged();
}

} // namespace quillet
