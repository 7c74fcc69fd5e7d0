/*
 * Lays out the greeting as a column held in the middle by equal stretches above and below. Widgets
 * and texts are made once in the constructor; restyle() then only recolours the labels, there and
 * after each change of look.
 */
#include "intro/intro_welcome_page.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "intro/intro_mascot_view.h"

namespace quillet {

IntroWelcomePage::IntroWelcomePage(IntroState& state, const IntroEnvironment& environment, QWidget* parent)
    : IntroPage(state, environment, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(20);
    column->addStretch(1);

    mascot_ = new IntroMascotView(environment.clock, reduceMotion(), this);
    // The shadow is black at 56 of 255, about 22 percent, and falls 8 pixels below the mascot.
    auto* shadow = new QGraphicsDropShadowEffect(mascot_);
    shadow->setColor(QColor(0, 0, 0, 56));
    shadow->setBlurRadius(22);
    shadow->setOffset(0, 8);
    mascot_->setGraphicsEffect(shadow);
    column->addWidget(mascot_, 0, Qt::AlignHCenter);

    // Nested layouts allow separate gaps: 20 above the title, 10 below it, 2 between the lines.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    title_ = makeText(tr("Welcome to Quillet"), headlineFont(32), this);
    title_->setAccessibleName(title_->text());
    texts->addWidget(title_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lineOne_ = makeText(tr("Little breaks for your eyes and your mind."), title3Font(), this);
    lineTwo_ = makeText(tr("Let's get you set up."), title3Font(), this);
    lines->addWidget(lineOne_);
    lines->addWidget(lineTwo_);
    texts->addLayout(lines);
    column->addLayout(texts);
    column->addStretch(1);
    // Comes last because it needs all three labels.
    restyle();
}

QString IntroWelcomePage::spokenSummary() const
{
    // The title has no full stop of its own, so one is added; the lines bring theirs.
    return title_->text() + QStringLiteral(". ") + lineOne_->text() + QLatin1Char(' ') + lineTwo_->text();
}

void IntroWelcomePage::restyle()
{
    const IntroColours c = colours();
    tint(title_, c.headline());
    tint(lineOne_, c.line());
    tint(lineTwo_, c.line());
}

} // namespace quillet
