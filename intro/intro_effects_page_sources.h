// What the intro's effects page reads of the program above it: the effect
// after a focus and the usage notice. Empty members show no chosen tile and
// no notice.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "core/screen_effect.h"

namespace quillet {

struct IntroEffectsPageSources {
    // As Preferences::afterFocusEffect: none with effects off, an inner none
    // for random.
    std::function<std::optional<std::optional<ScreenEffect>>()> afterFocusEffect;
    // A live usage telemetry collects and its switch is on.
    std::function<bool()> usageNoticeDue;
    // The notice went up: the defaults remember it and the telemetry starts.
    std::function<void()> noticeShown;
    // Calls `changed` on every change of those while `receiver` lives.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;
};

} // namespace quillet
