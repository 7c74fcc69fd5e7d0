// A fixture for one settings pane over a fresh settings rig, with every
// setting change it makes heard in order.
#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QTest>

#include <memory>
#include <vector>

#include "tests/settings/settings_rig_support.h"

namespace quillet::testing {

template <class Pane>
class PaneTest : public ::testing::Test {
protected:
    SettingsRig rig;
    SettingsContext context = rig.context();
    std::vector<Setting> heard;

    void SetUp() override
    {
        QObject::connect(&rig.preferences, &Preferences::settingChanged, [this](Setting s) { heard.push_back(s); });
    }
    // The pane shown on screen; at its own size unless one is given.
    std::unique_ptr<Pane> open(QSize size = {})
    {
        auto pane = std::make_unique<Pane>(context);
        if (size.isValid())
            pane->resize(size);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        return pane;
    }
};

} // namespace quillet::testing
