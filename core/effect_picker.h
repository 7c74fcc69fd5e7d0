// The three pickers a settings pane opens as a page of its own. Stored by
// case name in the window's history.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_command.h"
#include "core/effect_choices.h"
#include "core/effect_group.h"
#include "core/effect_option.h"
#include "core/enum_names.h"

namespace quillet {

enum class EffectPicker { look, companion, screenEffect };

template <>
struct EnumNames<EffectPicker> {
    static constexpr std::array<std::pair<EffectPicker, std::string_view>, 3> cases {{
        {EffectPicker::look, "look"},
        {EffectPicker::companion, "companion"},
        {EffectPicker::screenEffect, "screenEffect"},
    }};
};

// The English title of the picker's page, the key of its translation.
std::string_view title(EffectPicker picker);
// One sentence on what the choice does.
std::string_view detail(EffectPicker picker);
// The heading above the picker's choices.
std::string_view listTitle(EffectPicker picker);
// A short line under the picker; also the tiles' accessibility hint.
std::string_view caption(EffectPicker picker);

// The picker's options by group, in display order.
std::vector<EffectGroup> groups(EffectPicker picker);
// The same, with the Random group told in the break-reminder mode's words
// when `randomSentence` is given.
std::vector<EffectGroup> groupsForMode(EffectPicker picker, const std::optional<std::string>& randomSentence);
// Grid columns for an available width in points: 1 or more.
int columns(EffectPicker picker, double width);

EffectOption chosenOption(EffectPicker picker, const EffectChoices& choices);
bool isOn(EffectPicker picker, const EffectChoices& choices);
// The command a click on `picked` performs; none when it is already the
// choice and the picker is on, or when it belongs to another picker.
std::optional<AppCommand> chooseCommand(EffectPicker picker, const EffectOption& picked, const EffectOption& chosen, bool on);

} // namespace quillet
