// A left-button hold on a drawn key: the key shows down while it lasts, and
// a release over the key is a click.
#pragma once

class QMouseEvent;
class QWidget;

namespace quillet {

class IntroKeyHold {
public:
    bool isHeld() const { return held_; }
    // A left-button press takes hold and redraws `key`.
    void press(QWidget& key, const QMouseEvent& event);
    // The left button's release lets go and redraws `key`; whether it was a
    // click, let go over the key.
    bool release(QWidget& key, const QMouseEvent& event);

private:
    bool held_ = false;
};

} // namespace quillet
