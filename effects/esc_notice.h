// The small notice that says Esc ends the effect.
#pragma once

namespace quillet {

class EscNotice {
public:
    bool isShown() const { return shown_; }
    void show();
    // At once, or after a short fade.
    void hide(bool animated);

private:
    bool shown_ = false;
};

} // namespace quillet
