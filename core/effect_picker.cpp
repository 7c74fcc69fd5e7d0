#include "core/effect_picker.h"

namespace quillet {

std::string_view title(EffectPicker picker)
{
    switch (picker) {
    case EffectPicker::look: return "Line around the notch";
    case EffectPicker::companion: return "Companion during a focus";
    case EffectPicker::screenEffect: return "When a focus ends";
    }
    return {};
}

} // namespace quillet
