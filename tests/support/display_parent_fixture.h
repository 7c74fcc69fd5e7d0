// The parent side of a test that runs its own binary again on an X server of
// its own with openbox; the checks are in the child's tests.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

#include "tests/support/private_display.h"

namespace quillet::testing {

class DisplayParentTest : public ::testing::Test {
protected:
    // A RandR monitor, as PrivateDisplay::setMonitor takes it.
    struct Monitor {
        QString name;
        QString geometry;
        QString output;
    };

    // The child runs with `childSwitch` set and only the tests of `childFilter`.
    DisplayParentTest(const char* childSwitch, const QString& childFilter);

    // For SetUp: skips inside the child run and where one of `tools` is
    // missing; otherwise brings up `screen` with `monitors` and openbox.
    void startDisplay(
        std::initializer_list<const char*> tools, const QString& screen, const std::vector<Monitor>& monitors);

    // The child run with `mode`, which passes when all its `tests` passed.
    void runChild(const QString& mode, int tests);
    // The same with xcompmgr running on the display meanwhile.
    void runChildUnderCompositor(const QString& mode, int tests);

    std::unique_ptr<PrivateDisplay> display;

private:
    const char* childSwitch_;
    QString childFilter_;
};

} // namespace quillet::testing
