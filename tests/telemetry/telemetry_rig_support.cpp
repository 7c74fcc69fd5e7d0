/*
 * Builds a UsageTelemetry from fakes and lets a test drive it. The constructor prepares the
 * settings and a file path in a temporary folder, then relaunch wires the parts; record fills the
 * queue, and answer completes a send that the scripted sender stored. Settings, file, schedule,
 * clock and jitters stay with the rig across a relaunch, while calls, cancels and wake are
 * replaced by it.
 */
#include "telemetry_rig_support.h"

#include <random>

#include <nlohmann/json.hpp>

namespace quillet {

TelemetryRig::TelemetryRig(Options options) : key(options.key), welcomeSeen(options.welcomeSeen)
{
    settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    if (options.noticeShown)
        settings->setValue(QStringLiteral("usageNoticeShown"), true);
    file = std::filesystem::path(dir.path().toStdString()) / "data" / "usage-state.json";
    relaunch();
}

void TelemetryRig::relaunch()
{
    // The old telemetry goes first, so that two never work on the same settings and file at once.
    usage.reset();
    auto sender = std::make_unique<ScriptedSender>();
    // The sender is moved into the telemetry below, so the rig takes its share of the records
    // beforehand to read them later.
    calls = sender->calls;
    cancels = sender->cancels;
    auto fakeWake = std::make_unique<FakeWakeTimer>();
    wake = fakeWake.get();
    UsageTelemetry::Parts parts;
    parts.defaults = settings.get();
    parts.file = file;
    parts.sender = std::move(sender);
    parts.key = key;
    parts.calendar = [this] { return calendar; };
    parts.now = [this] { return now; };
    parts.context = [] { return UsageContext {"1.0", "1", "12", false, 1, "en", "US", false}; };
    parts.settings = [] { return UsageSettings {}; };
    parts.cameFromEarlierVersion = [this] { return welcomeSeen; };
    parts.schedule = schedule.schedule();
    parts.wake = std::move(fakeWake);
    // The fixed seed gives the same bytes in each run, and the sequence starts over at each
    // relaunch.
    auto random = std::make_shared<std::mt19937>(42);
    parts.random = [random] {
        std::array<std::uint8_t, 16> out {};
        for (auto& b : out)
            b = std::uint8_t((*random)());
        return out;
    };
    parts.jitter = [this] {
        // Values are used up from the front; once the list is empty, the answer is 1.0.
        const double j = jitters.empty() ? 1.0 : jitters.front();
        if (!jitters.empty())
            jitters.erase(jitters.begin());
        return j;
    };
    usage = std::make_unique<UsageTelemetry>(std::move(parts));
}

std::vector<std::string> TelemetryRig::idsOf(const SentBatch& call) const
{
    std::vector<std::string> out;
    const nlohmann::json body = nlohmann::json::parse(call.body);
    for (const auto& entry : body.at("batch"))
        out.push_back(entry.at("uuid").get<std::string>());
    return out;
}

UsageState TelemetryRig::onDisk() const { return UsageStateFile(file).load(calendar); }

void TelemetryRig::answer(std::size_t call, UsageSendResult result)
{
    // Copied out before it is called: the callback may lead to another send, whose push_back can
    // move the vector's elements.
    auto done = (*calls).at(call).done;
    done(std::move(result));
}

void TelemetryRig::record(int count)
{
    for (int i = 0; i < count; ++i)
        usage->record(UsageEvent::introFinished(UsageMode::pomodoro));
}

} // namespace quillet
