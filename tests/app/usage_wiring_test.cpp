/*
 * Checks how app state and build information turn into usage-reporting input: the agent string,
 * the key that permits collecting, the context and the settings. The tests fill an AppInfo by hand
 * where one is needed and take live app state from an AppHarness through usageSources(). Expected
 * values are written out, so a change in what gets reported shows up here.
 */
#include <gtest/gtest.h>

#include "app/usage_wiring.h"
#include "app_harness_support.h"

namespace quillet {
namespace {

using quillet::testing::AppHarness;

TEST(UsageWiring, TheAgentCarriesASanitisedShortVersion)
{
    // A version that doesn't pass is replaced as a whole and not trimmed: "1.4 beta" gives 0, not
    // 1.4. The empty string and a seven-part number end the same way, so the part after the slash
    // is there in each row.
    struct Row {
        const char* version;
        const char* agent;
    } rows[] = {
        {"1.4.2", "quillet-linux/1.4.2"},
        {"1.4 beta", "quillet-linux/0"},
        {"1.2.3.4.5.6.7", "quillet-linux/0"},
        {"", "quillet-linux/0"},
    };
    for (const Row& row : rows) {
        AppInfo info;
        info.shortVersion = row.version;
        EXPECT_EQ(UsageWiring::agent(info), row.agent) << row.version;
    }
}

TEST(UsageWiring, TheKeyCountsOnlyWithAPlainHttpsHost)
{
    // A port is accepted after the host, but a path or a trailing newline is not. An https host
    // with an empty key does not collect either.
    struct Row {
        const char* host;
        const char* key;
        bool collects;
    } rows[] = {
        {"https://events.example", "phc_abc", true},
        {"https://events.example:8443", "phc_abc", true},
        {"https://events.example", "", false},
        {"http://events.example", "phc_abc", false},
        {"https://events.example/x", "phc_abc", false},
        {"https://events.example\n", "phc_abc", false},
    };
    for (const Row& row : rows) {
        AppInfo info;
        info.usageHost = row.host;
        info.usageKey = row.key;
        EXPECT_EQ(!UsageWiring::collectingKey(info).empty(), row.collects) << row.host;

        // The notice is marked as shown for each row, so the rows differ only in host and key. The
        // live object must then give the same verdict as collectingKey().
        AppHarness::Options options;
        options.settings = [](QSettings& s) { s.setValue("usageNoticeShown", true); };
        AppHarness app(options);
        auto usage = UsageWiring::makeLive(app.model->usageSources(), info, std::make_unique<FakeWakeTimer>());
        EXPECT_EQ(usage->canCollect(), row.collects) << row.host;
    }
}

TEST(UsageWiring, TheContextCountsScreensAndSplitsTheLocale)
{
    AppHarness::Options options;
    // The second screen starts at x = 1920, the right edge of the first, so the two lie side by
    // side without overlap.
    options.screens = {FakeScreens::plain(0, 0, 1920, 1080, 7), FakeScreens::plain(1920, 0, 1280, 1024, 8)};
    AppHarness app(options);
    AppInfo info;
    info.shortVersion = "1.4.2";
    info.build = "142";

    const UsageContext german = UsageWiring::appContext(app.model->usageSources(), info, "de_DE");
    EXPECT_EQ(german.displays, 2);
    EXPECT_FALSE(german.notch);
    EXPECT_EQ(german.language, "de");
    EXPECT_EQ(german.region, "DE");
    EXPECT_EQ(german.appVersion, "1.4.2");
    EXPECT_EQ(german.build, "142");

    // "C" has no underscore to split at: the whole name becomes the language, and the region
    // property is left out instead of being reported empty.
    const UsageContext plain = UsageWiring::appContext(app.model->usageSources(), info, "C");
    EXPECT_EQ(plain.language, "C");
    EXPECT_FALSE(plain.reportProperties().contains("region"));

    // At most two number parts are kept, so 24.04.1 becomes 24.04. A single word passes unchanged,
    // while text with a space gives an empty string.
    EXPECT_EQ(UsageWiring::osVersion("24.04.1"), "24.04");
    EXPECT_EQ(UsageWiring::osVersion("12"), "12");
    EXPECT_EQ(UsageWiring::osVersion("unknown"), "unknown");
    EXPECT_EQ(UsageWiring::osVersion("rolling release"), "");
}

TEST(UsageWiring, TheBreakReminderReportsItsOwnMinutes)
{
    AppHarness::Options options;
    options.mode = BreakMode::breakReminder;
    AppHarness app(options);
    // The two lengths differ on purpose: 50 can only come from the reminder and 40 only from the
    // focus preference, which is the one pomodoro mode reports below.
    app.model->modes().setWorkMinutes(50);
    app.model->preferences().setFocusMinutes(40);
    const UsageSettings settings = UsageWiring::appSettings(app.model->usageSources());
    EXPECT_EQ(settings.mode, UsageMode::breakReminder);
    EXPECT_EQ(settings.workMinutes, 50);
    EXPECT_EQ(settings.breakMinutes, app.model->modes().reminderMinutes()->rest);
    EXPECT_EQ(settings.screenRecording, UsageRecording::allowed);
    EXPECT_FALSE(settings.openAtLogin);
    // The settings are a snapshot, so the changed login item shows only in a new appSettings()
    // call.
    app.loginItem->current.status = LoginItem::Status::on;
    EXPECT_TRUE(UsageWiring::appSettings(app.model->usageSources()).openAtLogin);

    AppHarness pomodoro;
    pomodoro.model->preferences().setFocusMinutes(40);
    EXPECT_EQ(UsageWiring::appSettings(pomodoro.model->usageSources()).workMinutes, 40);
    EXPECT_EQ(UsageWiring::appSettings(pomodoro.model->usageSources()).mode, UsageMode::pomodoro);
}

} // namespace
} // namespace quillet
