// Free-form facts from the system (versions, language codes) reach a report
// only as short plain codes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/screen_effect.h"

namespace quillet {

inline constexpr std::size_t kUsageTextLimit = 12;

// The text when it is at most `limit` ASCII letters, digits, "." and "-";
// else the empty text.
std::string sanitizeUsageText(const std::optional<std::string>& text, std::size_t limit = kUsageTextLimit);

// The after-focus choice as reported: "off" when no effect plays, "random"
// for a random pick, else the effect's name.
std::string usageEffectWord(const std::optional<std::optional<ScreenEffect>>& choice);

// True for "random", "off" and the ten effect names.
bool isKnownUsageEffectWord(std::string_view word);

} // namespace quillet
