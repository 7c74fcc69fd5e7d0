// Whether any part of one window can be seen: it is shown, not minimised,
// and not wholly covered where the system can tell. Pictures that move stop
// while it answers no. Main thread only.
#pragma once

#include <functional>

namespace quillet {

class WindowVisibility {
public:
    virtual ~WindowVisibility() = default;

    virtual bool isVisible() const = 0;
    // Called on the main thread after each change of the answer.
    virtual void setOnChange(std::function<void(bool visible)> onChange) = 0;
};

} // namespace quillet
