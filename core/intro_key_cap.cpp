/*
 * Turns a modifier set and a key name into the caps to draw. Each cap takes one of three widths,
 * from which its picture size, face size and width name follow, so a new width needs a case in
 * each switch and a place in the list that the reverse name lookup walks.
 */
#include "core/intro_key_cap.h"

namespace quillet {

namespace {

// Characters, not bytes: a legend like "ß" is one character.
std::size_t utf8Length(std::string_view text)
{
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: "ß" is two bytes but counts 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string_view IntroKeyCap::widthName(Width width)
{
    switch (width) {
    case Width::small:
        return "small";
    case Width::mid:
        return "mid";
    case Width::wide:
        return "wide";
    }
    return "small";
}

std::optional<IntroKeyCap::Width> IntroKeyCap::widthFromName(std::string_view name)
{
    for (Width w : {Width::small, Width::mid, Width::wide})
        if (widthName(w) == name)
            return w;
    return std::nullopt;
}

double IntroKeyCap::pictureWidth(Width width)
{
    switch (width) {
    case Width::small:
        return 117.5;
    case Width::mid:
        return 125.0;
    case Width::wide:
        return 140.5;
    }
    return 117.5;
}

double IntroKeyCap::faceWidth(Width width)
{
    // 47 is the margin of both sides together; a small cap's face comes to 70.5, square with
    // kFaceHeight.
    return pictureWidth(width) - 47.0;
}

double IntroKeyCap::legendPointSize() const
{
    return utf8Length(legend) <= 1 ? 36 : 22;
}

std::vector<IntroKeyCap> IntroKeyCap::caps(EffectShortcut::Modifiers modifiers, std::string_view keyName)
{
    struct Row {
        std::uint8_t bit;
        Width width;
        const char* name;
        const char* sign;
    };
    static const Row rows[] = {
        {EffectShortcut::Modifiers::control, Width::mid, "ctrl", ""},
        {EffectShortcut::Modifiers::option, Width::mid, "alt", ""},
        {EffectShortcut::Modifiers::shift, Width::mid, "shift", "\u21E7"},
        {EffectShortcut::Modifiers::command, Width::wide, "super", ""},
    };
    std::vector<IntroKeyCap> out;
    for (const Row& row : rows)
        if (modifiers.contains(row.bit))
            out.push_back({row.width, row.name, row.sign, {}});
    // Counted in characters: "F12" has 3 and gets a small cap, "Space" has 5 and gets a wide one.
    out.push_back({utf8Length(keyName) < 4 ? Width::small : Width::wide, {}, {}, std::string(keyName)});
    return out;
}

} // namespace quillet
