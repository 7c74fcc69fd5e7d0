// xcompmgr on a private display while the object lives, for tests of what a
// composited screen shows.
#pragma once

#include <QProcess>

namespace quillet::testing {

class PrivateDisplay;

class DisplayCompositor {
public:
    explicit DisplayCompositor(const PrivateDisplay& display);
    ~DisplayCompositor();
    DisplayCompositor(const DisplayCompositor&) = delete;
    DisplayCompositor& operator=(const DisplayCompositor&) = delete;

    bool isUp() const { return up_; }

private:
    QProcess process_;
    bool up_ = false;
};

} // namespace quillet::testing
