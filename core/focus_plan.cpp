/*
 * Builds plans with numbers held to their limits, turns minutes into phase lengths and converts
 * plans to and from JSON. Reading passes each number through saturatedInt and then the clamping
 * constructor, so an out-of-range number is pulled to the nearest limit, while a missing key or
 * wrong type fails the whole read. The test overrides, lead and the hold and repeat flags are not
 * stored, so a plan read back has their defaults.
 */
#include "core/focus_plan.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace quillet {

namespace {

// The member pointer picks the phase's field. Once test is set it covers all three phases, so a
// field left at 0 gives a zero length, not the plan's minutes.
Duration minutesOr(const std::optional<FocusPlan::TestMinutes>& test, int FocusPlan::TestMinutes::*field,
    int minutes)
{
    // Widened before multiplying, since test minutes are not clamped and could overflow int.
    return Duration::seconds(std::int64_t(test ? (*test).*field : minutes) * 60);
}

// Any JSON integer, saturated into the int range; clamping follows, so a huge
// stored value ends at the upper limit rather than wrapping around.
std::optional<int> saturatedInt(const nlohmann::json& value)
{
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64 range would turn negative if read as signed.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
            ? std::numeric_limits<int>::max()
            : int(value.get<std::uint64_t>());
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return int(v);
    }
    // Floating-point numbers end here too, so 25.0 is refused although it is whole.
    return std::nullopt;
}

// Same order as the constructor's first four parameters; fromJson passes them by index.
constexpr const char* kIntegerKeys[] = {"focusMinutes", "shortBreakMinutes", "longBreakMinutes", "roundsPerLongBreak"};

} // namespace

// Clamping happens only here: 200 focus minutes become 120 and 0 become 5, but a later write to
// the public fields is not checked.
FocusPlan::FocusPlan(
    int focusMinutes, int shortBreakMinutes, int longBreakMinutes, int roundsPerLongBreak, bool autoStartNext)
    : focusMinutes(Limits::focusMinutes.clamp(focusMinutes))
    , shortBreakMinutes(Limits::shortBreakMinutes.clamp(shortBreakMinutes))
    , longBreakMinutes(Limits::longBreakMinutes.clamp(longBreakMinutes))
    , roundsPerLongBreak(Limits::roundsPerLongBreak.clamp(roundsPerLongBreak))
    , autoStartNext(autoStartNext)
{
}

const FocusPlan& FocusPlan::standard()
{
    static const FocusPlan plan(25, 5, 15, 4, false);
    return plan;
}

// testLength wins over testMinutes, which wins over the plan's own minutes; the two break lengths
// follow the same order.
Duration FocusPlan::focusLength() const
{
    return testLength ? *testLength : minutesOr(testMinutes, &TestMinutes::focus, focusMinutes);
}

Duration FocusPlan::shortBreakLength() const
{
    return testLength ? *testLength : minutesOr(testMinutes, &TestMinutes::shortBreak, shortBreakMinutes);
}

Duration FocusPlan::longBreakLength() const
{
    return testLength ? *testLength : minutesOr(testMinutes, &TestMinutes::longBreak, longBreakMinutes);
}

nlohmann::json FocusPlan::toJson() const
{
    return nlohmann::json {
        {"focusMinutes", focusMinutes},
        {"shortBreakMinutes", shortBreakMinutes},
        {"longBreakMinutes", longBreakMinutes},
        {"roundsPerLongBreak", roundsPerLongBreak},
        {"autoStartNext", autoStartNext},
    };
}

Expected<FocusPlan, std::string> FocusPlan::fromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        return unexpected(std::string("plan is not an object"));
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto it = json.find(kIntegerKeys[i]);
        if (it == json.end())
            return unexpected("missing key " + std::string(kIntegerKeys[i]));
        const auto value = saturatedInt(*it);
        if (!value)
            return unexpected(std::string(kIntegerKeys[i]) + " is not an integer");
        numbers[i] = *value;
    }
    const auto autoStart = json.find("autoStartNext");
    if (autoStart == json.end())
        return unexpected(std::string("missing key autoStartNext"));
    // Checked first because get<bool> throws on any other type.
    if (!autoStart->is_boolean())
        return unexpected(std::string("autoStartNext is not a bool"));
    return FocusPlan(numbers[0], numbers[1], numbers[2], numbers[3], autoStart->get<bool>());
}

} // namespace quillet
