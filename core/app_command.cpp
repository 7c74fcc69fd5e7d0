/*
 * Reads a command's payload by type and turns the command into its log text.
 */
#include "core/app_command.h"

namespace quillet {

bool AppCommand::flag() const { return value<bool>(); }

std::string AppCommand::text() const { return value<std::string>(); }

std::string AppCommand::description() const
{
    std::string out(toString(kind));
    const std::string inner = std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return std::string(toString(v));
        },
        payload);
    // The kind check adds parentheses even without a payload: askForScreenRecording is case 8,
    // below 13, so it logs empty ones, while start, case 13, logs its bare name.
    if (hasPayload() || static_cast<int>(kind) < kWithPayload)
        out += "(" + inner + ")";
    return out;
}

} // namespace quillet
