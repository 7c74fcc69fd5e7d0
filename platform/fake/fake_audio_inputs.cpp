/*
 * Serves a hand-set input state; the listener is called through a copy, so it may stop the fake
 * meanwhile.
 */
#include "platform/fake/fake_audio_inputs.h"

namespace quillet {

void FakeAudioInputs::reread(Duration limit)
{
    ++rereads;
    lastLimit = limit;
    if (answerOnReread)
        state_ = *answerOnReread;
}

void FakeAudioInputs::report(AudioInputState state)
{
    state_ = std::move(state);
    if (auto changed = changed_)
        changed();
}

} // namespace quillet
