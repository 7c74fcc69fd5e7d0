#include "effects/effect_stage.h"

#include "platform/log.h"

namespace quillet {

void EffectStage::play(Show show)
{
    qCDebug(Log::effects()).noquote() << QStringLiteral("Stage: play %1 (preview: %2)")
                                             .arg(Log::qstr(toString(show.effect)))
                                             .arg(Log::boolText(show.preview));
    show_ = show;
    if (!show.preview && !ownsKeyboard) {
        escape_.registerKey(HotKey::kEscapeKeyCode, 0);
        notice_.show();
    }
}

void EffectStage::leave(double at)
{
    if (!show_ || show_->leaving)
        return;
    show_->leaving = at;
    escape_.unregister();
    notice_.hide(true);
}

void EffectStage::clear()
{
    if (!show_)
        return;
    show_.reset();
    escape_.unregister();
    notice_.hide(false);
}

} // namespace quillet
