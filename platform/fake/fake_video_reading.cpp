/*
 * Counts each question before answering; the counters are mutable because the questions are const.
 */
#include "platform/fake/fake_video_reading.h"

namespace quillet {

bool FakeVideoReading::defaultOutputIsRunning() const
{
    ++outputQuestions;
    return outputRunning;
}

bool FakeVideoReading::isVideoPlaying() const
{
    ++videoQuestions;
    return videoPlaying;
}

} // namespace quillet
