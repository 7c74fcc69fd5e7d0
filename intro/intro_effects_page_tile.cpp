/*
 * Puts a pick button and "Try it" side by side on a painted card and turns their clicks into
 * picked and tried with the tile's own effect. The chosen state lives in the pick alone; fill()
 * and borderWidth() ask for it at every paint, so card and pick cannot disagree.
 */
#include "intro/intro_effects_page_tile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "core/intro_effects_grid.h"
#include "intro/intro_effects_page_pick.h"

namespace quillet {

namespace {

constexpr int kPadding = 6;
constexpr int kTrailingExtra = 4;
constexpr qreal kRadius = 14;

} // namespace

IntroEffectsPageTile::IntroEffectsPageTile(ScreenEffect effect, QWidget* parent) : QWidget(parent), effect_(effect)
{
    const QString name = tr(title(effect).data());
    auto* row = new QHBoxLayout(this);
    // The right margin comes to 6 + 4 = 10, the other three stay at 6.
    row->setContentsMargins(kPadding, kPadding, kPadding + kTrailingExtra, kPadding);
    row->setSpacing(10);
    pick_ = new IntroEffectsPagePick(effect, name, this);
    row->addWidget(pick_, 1, Qt::AlignVCenter);
    try_ = new QPushButton(tr("Try it"), this);
    try_->setAccessibleName(tr("Try %1").arg(name));
    row->addWidget(try_, 0, Qt::AlignVCenter);
    connect(pick_, &QAbstractButton::clicked, this, [this] { emit picked(effect_); });
    connect(try_, &QPushButton::clicked, this, [this] { emit tried(effect_); });
}

bool IntroEffectsPageTile::isChosen() const { return pick_->isChosen(); }

void IntroEffectsPageTile::setChosen(bool chosen)
{
    pick_->setChosen(chosen);
    // The pick asks for a repaint of its own area only; the card around it is painted here and
    // needs its own.
    update();
}

void IntroEffectsPageTile::setStill(bool still) { pick_->setStill(still); }

void IntroEffectsPageTile::setColours(const IntroColours& colours)
{
    colours_ = colours;
    pick_->setColours(colours);
    update();
}

QColor IntroEffectsPageTile::fill() const
{
    return colours_.contrastInk(IntroEffectsGrid::fillAlpha(isChosen(), colours_.dark));
}

double IntroEffectsPageTile::borderWidth() const { return IntroEffectsGrid::borderWidth(isChosen()); }

void IntroEffectsPageTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(card, fill());
    const double border = borderWidth();
    if (border > 0) {
        // Inside the card's own outline.
        const double inset = border / 2;
        // A pen is centred on its path, so the path moves in by half the border and its radius
        // shrinks alike. A border of 2 gives an inset of 1 and a radius of 13, and the stroke's
        // outer edge then meets the card's edge at radius 14.
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);
        p.strokePath(inner, QPen(colours_.contrastInk(1), border));
    }
}

} // namespace quillet
