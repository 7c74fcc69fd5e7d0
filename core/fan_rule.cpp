/*
 * Looks a model code up in two fixed tables and falls back to the fan count the machine reports.
 * The fanless table is asked first, then the fan-cooled one, and only a model in neither lets the
 * count decide. The verdict carries its basis and a disagreement flag, from which description()
 * builds one line of text.
 */
#include "core/fan_rule.h"

namespace quillet {

std::string FanVerdict::description() const
{
    std::string text = hasFan ? "has a fan" : "no fan";
    text += " (";
    switch (basis) {
    case Basis::knownModel: text += "known model"; break;
    case Basis::readFromMachine: text += "read from the machine, model not in the table"; break;
    case Basis::assumedUnknownModel: text += "assumed: model not in the table, fan count unreadable"; break;
    }
    if (disagreesWithMachine)
        text += "; the machine's own fan count disagrees";
    text += ")";
    return text;
}

const std::unordered_set<std::string>& FanRule::fanlessModels()
{
    static const std::unordered_set<std::string> models {
        "MacBookAir10,1", "Mac14,2", "Mac14,15", "Mac15,12", "Mac15,13",
        "Mac16,12", "Mac16,13", "Mac17,3", "Mac17,4", "Mac17,5",
    };
    return models;
}

const std::unordered_set<std::string>& FanRule::fanCooledModels()
{
    static const std::unordered_set<std::string> models {
        "MacBookPro17,1", "MacBookPro18,1", "MacBookPro18,2", "MacBookPro18,3", "MacBookPro18,4",
        "Mac14,7", "Mac14,9", "Mac14,10", "Mac14,5", "Mac14,6",
        "Mac15,3", "Mac15,6", "Mac15,7", "Mac15,8", "Mac15,9",
        "Mac15,10", "Mac15,11", "Mac16,1", "Mac16,5", "Mac16,6",
        "Mac16,7", "Mac16,8", "Mac17,2", "Mac17,6", "Mac17,7",
        "Mac17,8", "Mac17,9", "Mac17,10", "Mac17,11", "Mac17,12",
        "Mac17,13", "Mac18,1", "Macmini9,1", "Mac14,3", "Mac14,12",
        "Mac16,10", "Mac16,11", "Mac17,16", "Mac18,5", "iMac21,1",
        "iMac21,2", "Mac15,4", "Mac15,5", "Mac16,2", "Mac16,3",
        "Mac18,2", "Mac13,1", "Mac13,2", "Mac14,13", "Mac14,14",
        "Mac15,14", "Mac16,9", "Mac17,14", "Mac17,15", "Mac14,8",
    };
    return models;
}

FanVerdict FanRule::verdict(std::string_view modelCode, std::optional<int> fanCount)
{
    // The sets are keyed by std::string and offer no lookup by view, so one copy serves both
    // searches.
    const std::string model(modelCode);
    // The table wins over the reading: a model listed here with a count of 2 still gets no fan,
    // and only the flag is set. An unreadable count is never a disagreement.
    if (fanlessModels().contains(model))
        return {false, FanVerdict::Basis::knownModel, fanCount && *fanCount > 0};
    if (!fanCooledModels().contains(model)) {
        if (fanCount)
            return {*fanCount > 0, FanVerdict::Basis::readFromMachine, false};
        // Unlisted and unreadable: take the careful side, no fan.
        return {false, FanVerdict::Basis::assumedUnknownModel, false};
    }
    // Here a count of exactly 0 contradicts the table; an unreadable one leaves the flag false.
    return {true, FanVerdict::Basis::knownModel, fanCount && *fanCount == 0};
}

} // namespace quillet
