// Records activities instead of asking the system for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/activity.h"

namespace quillet {

class FakeActivity final : public Activity {
public:
    Token begin(const std::string& reason) override;
    void end(Token token) override;

    bool isHeld() const { return held_.has_value(); }
    int beginCount() const { return int(reasons_.size()); }
    int endCount() const { return endCount_; }
    const std::vector<std::string>& reasons() const { return reasons_; }
    // Ending a token that is not the held one.
    int strayEnds() const { return strayEnds_; }

private:
    Token next_ = 0;
    std::optional<Token> held_;
    std::vector<std::string> reasons_;
    int endCount_ = 0;
    int strayEnds_ = 0;
};

} // namespace quillet
