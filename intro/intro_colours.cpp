/*
 * Works out each colour from the dark and increaseContrast flags at every call, so a changed flag
 * counts from the next call on. Headline, line and ground colours come from IntroMist's look for
 * the scheme; the others are fixed pairs.
 */
#include "intro/intro_colours.h"

#include "core/intro_mist.h"

namespace quillet {

namespace {

QColor swatch(Brand::Swatch s) { return QColor::fromRgb(s.hex); }

} // namespace

QColor IntroColours::primary() const { return dark ? QColor(Qt::white) : QColor(Qt::black); }

QColor IntroColours::headline() const
{
    return increaseContrast ? primary() : swatch(IntroMist::look(dark).headline);
}

QColor IntroColours::line() const { return increaseContrast ? primary() : swatch(IntroMist::look(dark).line); }
QColor IntroColours::accentStart() const { return dark ? QColor(195, 175, 254) : QColor(136, 67, 219); }
QColor IntroColours::accentEnd() const { return dark ? QColor(248, 157, 201) : QColor(198, 21, 131); }
QColor IntroColours::buttonLabel() const { return dark ? QColor(Qt::white) : QColor(24, 20, 46); }
QColor IntroColours::hintFill() const { return swatch(IntroMist::look(dark).ground); }
QColor IntroColours::ground() const { return swatch(IntroMist::look(dark).ground); }

// alpha has to lie between 0 and 1, the range setAlphaF() takes; at 1 the result matches
// primary().
QColor IntroColours::contrastInk(double alpha) const
{
    QColor c = dark ? QColor(Qt::white) : QColor(Qt::black);
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace quillet
