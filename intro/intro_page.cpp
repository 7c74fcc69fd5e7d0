/*
 * Gives the intro's pages a common base: label and font helpers, colours read from the shared
 * environment, and a farewell that runs once. An explicit leave() and a hide event both lead to
 * leaving(), whichever comes first. State and environment are held by reference, so both must
 * outlive the page.
 */
#include "intro/intro_page.h"

#include <QLabel>

#include "intro/intro_state.h"
#include "notch/text_styles.h"

namespace quillet {

IntroPage::IntroPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent)
    : QWidget(parent), state_(state), environment_(environment)
{
}

void IntroPage::leave()
{
    if (left_)
        return;
    // Set before leaving() runs, so a hide or second call caused by that hook returns at once.
    left_ = true;
    leaving();
}

void IntroPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    leave();
}

IntroColours IntroPage::colours() const
{
    return {environment_.dark, environment_.options.increaseContrast};
}

QFont IntroPage::headlineFont(int pixelSize)
{
    // DejaVu Serif has no medium face; Book stands in.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Medium);
    return font;
}

QFont IntroPage::title3Font() { return TextStyles::font(TextStyles::Style::title3); }

QFont IntroPage::calloutItalicFont()
{
    QFont font = TextStyles::font(TextStyles::Style::callout);
    font.setItalic(true);
    return font;
}

QLabel* IntroPage::makeText(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void IntroPage::tint(QLabel* label, const QColor& colour)
{
    // A changed copy is set back, so the label's other colour roles stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace quillet
