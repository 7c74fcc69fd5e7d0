/*
 * Supplies the identifier and the English texts for whichever kind of option the variant holds.
 * id, title and detail each visit it with one lambda per kind, while stayNote first narrows it to
 * a screen effect. The words for screen effects and the random choice are written here; those for
 * looks and companions come from their own functions.
 */
#include "core/effect_option.h"

namespace quillet {
namespace {

constexpr std::string_view kRandomDetail
    = "A different effect plays each time a focus ends. Each one stays or leaves as it normally does.";

// The views point at string literals, so they stay valid for the whole run of the program.
std::string_view screenDetail(ScreenEffect effect)
{
    switch (effect) {
    case ScreenEffect::drawnRipple:
        return "Water rings spread over your screen from the notch, one after another, until your break starts.";
    case ScreenEffect::realRipple: return "Your real windows ripple like water.";
    case ScreenEffect::rainOnGlass:
        return "Drops cling to fogged glass and bend what's behind them, then creep or run down, leaving clear trails.";
    case ScreenEffect::cloudyFog:
        return "Heavy clouds drift past, like on a hill station, and your screen fades and softens behind them.";
    case ScreenEffect::fireflies:
        return "A few warm fireflies drift in from the edges and glow, more and more of them, wandering across your "
               "screen.";
    case ScreenEffect::snowfall:
        return "Snow falls in from the top of your screen, thicker and thicker. The edges turn misty and snow piles up "
               "along the bottom.";
    case ScreenEffect::wildfire:
        return "A fire catches along the bottom of your screen, slowly at first, then rages, and thick smoke rises to "
               "fill the screen.";
    case ScreenEffect::codeRain:
        return "Green letters begin to fall down your screen, a few at first, then more and more, until it is full of "
               "falling code.";
    case ScreenEffect::lighthouse:
        return "The notch becomes a lighthouse lamp: a beam sweeps along the menu bar, lighting it and a little below, "
               "and flashes as it swings toward you.";
    case ScreenEffect::redAlert:
        return "The screen dims and a red light flashes from the notch, about once a second, like an emergency alarm. "
               "Not for people sensitive to flashing lights.";
    }
    // Reached just by a value that matches none of the cases; it gives an empty text.
    return {};
}

// Merges several lambdas into one callable whose overloads std::visit picks from by the type held.
// A new kind in the variant stops the visits below from compiling until each has a lambda for it.
template <class... F>
struct Visit : F... {
    using F::operator()...;
};
// Lets the lambdas' types, which cannot be written out, be deduced from the braces.
template <class... F>
Visit(F...) -> Visit<F...>;

} // namespace

std::optional<ScreenEffect> EffectOption::screenEffect() const
{
    if (const ScreenEffect* effect = std::get_if<ScreenEffect>(&value))
        return *effect;
    return std::nullopt;
}

// The prefix keeps identifiers of different kinds apart even if a look and a companion had the
// same name. std::visit needs one return type from all lambdas, hence the explicit std::string for
// the random choice.
std::string EffectOption::id() const
{
    return std::visit(Visit {
                          [](ScreenEffect e) { return "screen." + std::string(toString(e)); },
                          [](OutlineLook l) { return "line." + std::string(toString(l)); },
                          [](Companion c) { return "companion." + std::string(toString(c)); },
                          [](RandomEffect) { return std::string("random"); },
                      },
        value);
}

std::string_view EffectOption::title() const
{
    // The namespace is spelled out because the member title would otherwise hide the free function
    // of that name.
    return std::visit(Visit {
                          [](ScreenEffect e) { return quillet::title(e); },
                          [](OutlineLook l) { return lookTitle(l); },
                          [](Companion c) { return companionTitle(c); },
                          [](RandomEffect) { return std::string_view("Random"); },
                      },
        value);
}

std::string_view EffectOption::detail() const
{
    return std::visit(Visit {
                          [](ScreenEffect e) { return screenDetail(e); },
                          [](OutlineLook l) { return lookDetail(l); },
                          [](Companion c) { return companionDetail(c); },
                          [](RandomEffect) { return kRandomDetail; },
                      },
        value);
}

std::optional<std::string_view> EffectOption::stayNote() const
{
    // Must come before the screen effect test: the random choice holds no particular effect and
    // would otherwise end up without a note.
    if (isRandom())
        return kRandomDetail;
    const std::optional<ScreenEffect> effect = screenEffect();
    if (!effect)
        return std::nullopt;
    switch (*effect) {
    case ScreenEffect::drawnRipple:
    case ScreenEffect::lighthouse:
    case ScreenEffect::redAlert: return "Stays on until your break starts, then fades away. Press Esc to clear it.";
    // An effect not listed above is described as staying through the break, so a new one that ends
    // when the break starts needs its own case.
    default: return "Stays through the break. Press Esc to clear it.";
    }
}

} // namespace quillet
