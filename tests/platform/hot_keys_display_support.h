// Hot keys grabbed on an X server of the test's own, pressed with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/linux/linux_hot_keys.h"
#include "tests/support/private_display.h"

namespace quillet::testing {

class HotKeysOnDisplay : public ::testing::Test {
protected:
    // `settleRounds`: event rounds read after a wait, for presses still on their way.
    explicit HotKeysOnDisplay(int settleRounds) : settleRounds_(settleRounds) {}

    void SetUp() override
    {
        const QString missing = missingTool({"Xvfb", "xdotool"});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        display_ = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(display_->isUp());
        system_ = std::make_unique<LinuxHotKeys>(display_->name().constData());
    }

    bool xdotool(const QStringList& args) { return display_->run(QStringLiteral("xdotool"), args); }

    // Reads the server's events until `done` holds or clearly nothing more comes.
    void pump(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 3000)
            readEvents();
        // Anything still on its way (a second press) would arrive here.
        for (int i = 0; i < settleRounds_; ++i)
            readEvents();
    }

    std::unique_ptr<PrivateDisplay> display_;
    std::unique_ptr<LinuxHotKeys> system_;

private:
    void readEvents()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        system_->processEvents();
    }

    int settleRounds_;
};

} // namespace quillet::testing
