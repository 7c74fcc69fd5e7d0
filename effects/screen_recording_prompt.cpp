#include "effects/screen_recording_prompt.h"

#include "platform/log.h"

namespace quillet {

void ScreenRecordingPrompt::show(ScreenEffect effect, bool fromTryIt, bool activate)
{
    subject_ = effect;
    fromTryIt_ = fromTryIt;
    access_.refresh();
    visible_ = true;
    qCDebug(Log::effects()).noquote() << QStringLiteral("Screen Recording prompt: activate %1").arg(Log::boolText(activate));
    qCInfo(Log::effects()).noquote() << QStringLiteral("Screen Recording explainer shown (%1)").arg(Log::qstr(toString(effect)));
}

} // namespace quillet
