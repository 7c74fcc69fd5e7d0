// Whether a machine has a fan: two tables of model codes, checked against the
// fan count the machine itself reports.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillet {

struct FanVerdict {
    enum class Basis {
        knownModel, // the model is in one of the tables
        readFromMachine, // in neither table; the machine's fan count decided
        assumedUnknownModel, // in neither table, and the count is unreadable
    };

    bool hasFan = false;
    Basis basis = Basis::assumedUnknownModel;
    bool disagreesWithMachine = false;

    bool operator==(const FanVerdict&) const = default;
    // "has a fan (known model; the machine's own fan count disagrees)".
    std::string description() const;
};

struct FanRule {
    FanRule() = delete;

    static const std::unordered_set<std::string>& fanlessModels();
    static const std::unordered_set<std::string>& fanCooledModels();

    // `fanCount`: none when the machine's count could not be read.
    static FanVerdict verdict(std::string_view modelCode, std::optional<int> fanCount);
};

} // namespace quillet

template <>
struct std::hash<quillet::FanVerdict> {
    std::size_t operator()(const quillet::FanVerdict& v) const noexcept
    {
        return (std::size_t(v.hasFan) << 3) ^ (std::size_t(v.basis) << 1) ^ std::size_t(v.disagreesWithMachine);
    }
};
