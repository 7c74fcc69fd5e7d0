/*
 * Holds at most one token: a second begin replaces the first, whose later end then counts as
 * stray.
 */
#include "platform/fake/fake_activity.h"

namespace quillet {

Activity::Token FakeActivity::begin(const std::string& reason)
{
    reasons_.push_back(reason);
    held_ = ++next_;
    return *held_;
}

void FakeActivity::end(Token token)
{
    ++endCount_;
    if (held_ != token) {
        ++strayEnds_;
        return;
    }
    held_.reset();
}

} // namespace quillet
