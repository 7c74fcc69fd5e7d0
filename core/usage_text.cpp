/*
 * Reduces system text to short plain codes and words the choice of effect for reports. Text that
 * breaks the rules is dropped whole, not cut or repaired.
 */
#include "core/usage_text.h"

#include <algorithm>

namespace quillet {

std::string sanitizeUsageText(const std::optional<std::string>& text, std::size_t limit)
{
    if (!text || text->size() > limit)
        return {};
    const bool plain = std::all_of(text->begin(), text->end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    return plain ? *text : std::string();
}

std::string usageEffectWord(const std::optional<std::optional<ScreenEffect>>& choice)
{
    // The outer optional says whether an effect plays, the inner one which; it must be tested
    // first.
    if (!choice)
        return "off";
    if (!*choice)
        return "random";
    return std::string(toString(**choice));
}

bool isKnownUsageEffectWord(std::string_view word)
{
    return word == "random" || word == "off" || fromString<ScreenEffect>(word).has_value();
}

} // namespace quillet
