/*
 * Supplies the texts, option groups and grid columns of each picker, and turns a click into a
 * command. Options are built from the stored enumerations by groups, which groupsForMode then
 * adjusts for the break-reminder wording. chosenOption and isOn read the current state out of
 * EffectChoices, and their results are the `chosen` and `on` that chooseCommand compares a click
 * with. The functions keep no state of their own.
 */
#include "core/effect_picker.h"

#include <algorithm>
#include <cmath>

namespace quillet {

std::string_view title(EffectPicker picker)
{
    switch (picker) {
    case EffectPicker::look: return "Line around the notch";
    case EffectPicker::companion: return "Companion during a focus";
    case EffectPicker::screenEffect: return "When a focus ends";
    }
    // Reached only with a value outside the enumeration. Without a default label the compiler can
    // warn when a new picker has no case here.
    return {};
}

std::string_view detail(EffectPicker picker)
{
    switch (picker) {
    case EffectPicker::look: return "It fills as a focus runs.";
    case EffectPicker::companion: return "Sits in the notch's left ear and gently moves while you focus.";
    case EffectPicker::screenEffect: return "Starts over your whole screen just before a focus ends.";
    }
    return {};
}

std::string_view listTitle(EffectPicker picker)
{
    switch (picker) {
    case EffectPicker::look: return "Available looks";
    case EffectPicker::companion: return "Available companions";
    case EffectPicker::screenEffect: return "Available effects";
    }
    return {};
}

std::string_view caption(EffectPicker picker)
{
    switch (picker) {
    case EffectPicker::look: return "The line's look around the notch";
    case EffectPicker::companion: return "Shows beside the notch while you focus";
    case EffectPicker::screenEffect: return "Starts as a focus ends";
    }
    return {};
}

std::vector<EffectGroup> groups(EffectPicker picker)
{
    std::vector<EffectGroup> result;
    switch (picker) {
    case EffectPicker::look: {
        constexpr std::pair<OutlineLookGroup, std::string_view> ids[] {
            {OutlineLookGroup::oneColour, "oneColour"},
            {OutlineLookGroup::blends, "blend"},
            {OutlineLookGroup::otherLooks, "other"},
        };
        for (const auto& [group, id] : ids) {
            // The ids are spelled out here and need not equal the enumerator: blends has the id
            // "blend". A look group is added even when it has no looks.
            EffectGroup g {std::string(id), std::string(groupTitle(group)), std::nullopt, {}};
            for (const OutlineLook look : groupLooks(group))
                g.options.push_back(EffectOption::line(look));
            result.push_back(std::move(g));
        }
        break;
    }
    case EffectPicker::companion:
        for (const auto& [category, id] : EnumNames<CompanionCategory>::cases) {
            EffectGroup g {std::string(id), std::string(categoryTitle(category)), std::nullopt, {}};
            for (const Companion c : categoryCompanions(category))
                g.options.push_back(EffectOption::companion(c));
            // A category without companions gets no heading, unlike the look groups above.
            if (!g.options.empty())
                result.push_back(std::move(g));
        }
        break;
    case EffectPicker::screenEffect: {
        // groupsForMode finds this group by the id "random", so the two spellings must change
        // together.
        EffectGroup random {"random", "Random", std::string(*EffectOption::random().stayNote()), {EffectOption::random()}};
        EffectGroup alarm {"alarm", "Alarms",
            "A sign that it's time for a break. Stays on until your break starts, then fades away.", {}};
        EffectGroup stays {
            "stays", "Stays through the break", "Keeps you company through your break. Press Esc to clear it.", {}};
        for (const auto& [effect, name] : EnumNames<ScreenEffect>::cases) {
            // Alarms are named one by one, so a new ScreenEffect case lands in the group that
            // stays through the break unless it is added here.
            const bool isAlarm = effect == ScreenEffect::drawnRipple || effect == ScreenEffect::lighthouse
                || effect == ScreenEffect::redAlert;
            (isAlarm ? alarm : stays).options.push_back(EffectOption::screen(effect));
        }
        result = {std::move(random), std::move(alarm), std::move(stays)};
        break;
    }
    }
    return result;
}

std::vector<EffectGroup> groupsForMode(EffectPicker picker, const std::optional<std::string>& randomSentence)
{
    std::vector<EffectGroup> result = groups(picker);
    // Only the detail sentence is replaced; ids, titles, options and order stay as groups made
    // them. Without a sentence, or for another picker, the list is returned unchanged.
    if (randomSentence && picker == EffectPicker::screenEffect) {
        for (EffectGroup& g : result)
            if (g.id == "random")
                g.detail = *randomSentence;
    }
    return result;
}

int columns(EffectPicker picker, double width)
{
    // A cell is a tile's least width plus the gap of 12 after it. The last tile has no gap, hence
    // the 12 added to the width below: 332 points give 344 / 172 = 2 columns, 331 give one.
    const double cell = picker == EffectPicker::companion ? 112.0 : 172.0;
    const int most = picker == EffectPicker::look ? 3 : picker == EffectPicker::companion ? 5 : 4;
    // Also guards a width that is not a number: it fails the comparison.
    const double n = std::trunc((width + 12.0) / cell);
    if (!(n >= 2.0))
        return 1;
    // The limit is compared as a double, so a huge or infinite width never reaches the cast to
    // int, where it would not fit. A companion grid of 600 points gives 612 / 112, cut to 5.
    return n >= most ? most : static_cast<int>(n);
}

EffectOption chosenOption(EffectPicker picker, const EffectChoices& choices)
{
    switch (picker) {
    case EffectPicker::look: return EffectOption::line(choices.focusLine);
    case EffectPicker::companion: return EffectOption::companion(choices.companion);
    case EffectPicker::screenEffect:
        // The random flag wins over the stored effect, which is not looked at while the flag is
        // set.
        return choices.screenEffectRandom ? EffectOption::random() : EffectOption::screen(choices.screenEffect);
    }
    return EffectOption::random();
}

bool isOn(EffectPicker picker, const EffectChoices& choices)
{
    switch (picker) {
    case EffectPicker::look: return choices.focusLineOn;
    case EffectPicker::companion: return choices.companionOn;
    case EffectPicker::screenEffect: return choices.screenEffectOn;
    }
    return false;
}

std::optional<AppCommand> chooseCommand(EffectPicker picker, const EffectOption& picked, const EffectOption& chosen, bool on)
{
    // Picking the current choice while the picker is off still goes on to return a command.
    if (picked == chosen && on)
        return std::nullopt;
    switch (picker) {
    case EffectPicker::look:
        // get_if gives null when the option holds another kind of value, so an option from a
        // different picker falls through to the empty result.
        if (const auto* look = std::get_if<OutlineLook>(&picked.value))
            return AppCommand::chooseLine(*look);
        break;
    case EffectPicker::companion:
        if (const auto* c = std::get_if<Companion>(&picked.value))
            return AppCommand::chooseCompanion(*c);
        break;
    case EffectPicker::screenEffect:
        if (const std::optional<ScreenEffect> effect = picked.screenEffect())
            return AppCommand::chooseScreenEffect(*effect);
        // Random names no effect to pass along, so it has a command kind of its own.
        if (picked.isRandom())
            return AppCommand::plain(AppCommand::Kind::chooseRandomEffect);
        break;
    }
    return std::nullopt;
}

} // namespace quillet
