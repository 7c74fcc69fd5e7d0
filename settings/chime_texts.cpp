/*
 * Turns a chime selection into the words shown for it. The name, detail and summary each look the
 * selection up through sound and use a text for random play when that gives none.
 */
#include "settings/chime_texts.h"

#include "settings/settings_texts.h"
#include "signals/chime_length_text.h"

namespace quillet {

std::optional<ChimeSound> ChimeTexts::sound(const ChimeSelection& selection)
{
    if (selection.isRandom())
        return std::nullopt;
    // The id is dereferenced without a test, so random has to return before this line.
    return ChimeSound::resolve(*selection.id());
}

QString ChimeTexts::name(const ChimeSelection& selection)
{
    const auto s = sound(selection);
    return s ? QString::fromStdString(s->name) : SettingsTexts::localized("Random");
}

QString ChimeTexts::groupAndLength(const ChimeSound& sound)
{
    return SettingsTexts::localized(title(sound.group)) + QStringLiteral(" · ") + lengthText(sound);
}

QString ChimeTexts::detail(const ChimeSelection& selection)
{
    const auto s = sound(selection);
    return s ? groupAndLength(*s) : counted("All %lld sounds");
}

QString ChimeTexts::summary(const ChimeSelection& selection)
{
    const auto s = sound(selection);
    return s ? QString::fromStdString(s->summary) : counted("A different sound each time, from all %lld.");
}

QString ChimeTexts::counted(const char* key)
{
    // The text is looked up with "%lld" still in it and the number is put in afterwards, so one
    // key serves a catalog of whatever size.
    return SettingsTexts::localized(key).replace(
        QStringLiteral("%lld"), QString::number(qlonglong(ChimeSound::catalog().size())));
}

ChimeSelection ChimeTexts::chosen(const std::optional<std::string>& chosenChime)
{
    // No stored id means random.
    return chosenChime ? ChimeSelection::one(*chosenChime) : ChimeSelection::random();
}

} // namespace quillet
