/*
 * Paints a panel look as a small scene: a gradient picture, the island filled to suit the look and
 * clipped to the picture, a border that shows selection, and the title, whose colour shows focus.
 * A click leaves the checked state alone; setSelected() changes it and paintEvent() reads it
 * through isChecked().
 */
#include "settings/look_tile.h"

#include <QPainter>
#include <QPainterPath>

#include "notch/island_backdrop.h"
#include "notch/text_styles.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

constexpr int kGap = 8;

// Square top corners, round bottom ones: the island hanging from the edge.
QPainterPath islandPath(const QRectF& r)
{
    // Each lower corner curves towards the true corner, so the rectangle must be at least 32 wide
    // and 16 high. At 104 by 50 the bottom keeps 72 straight pixels and each side 34.
    constexpr double radius = 16;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    return path;
}

// strength scales the alphas: 1.0 gives 0.45 at the top, 0.15 at the bottom and 0.5 for the rim,
// and 0.5 gives half of each. The pen is left changed, so the caller saves and restores the
// painter.
void paintGlass(QPainter& painter, const QPainterPath& path, const QRectF& r, double strength)
{
    // Our own frosted sheen: no real blur behind the tile on X11.
    QLinearGradient sheen(r.topLeft(), r.bottomLeft());
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.45 * strength));
    sheen.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.15 * strength));
    painter.fillPath(path, sheen);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.5 * strength), 1));
    painter.drawPath(path);
}

} // namespace

LookTile::LookTile(PanelLook look, QWidget* parent)
    : QAbstractButton(parent)
    , look_(look)
{
    const QString name = SettingsTexts::localized(title(look));
    setText(name);
    setAccessibleName(name);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(TextStyles::font(TextStyles::Style::callout));
}

void LookTile::setSelected(bool selected)
{
    setChecked(selected);
    QFont f = font();
    f.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    setFont(f);
    // The height in sizeHint() comes from this font, so the layout has to ask again after the
    // weight changes.
    updateGeometry();
}

// Centred across and held at the top: in a tile 160 wide the picture starts at x = 16.
QRect LookTile::pictureRect() const { return QRect(QPoint((width() - kPicture.width()) / 2, 0), kPicture); }

QSize LookTile::sizeHint() const { return {kPicture.width(), kPicture.height() + kGap + fontMetrics().height()}; }

void LookTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = pictureRect();
    QPainterPath corner;
    corner.addRoundedRect(picture, 14, 14);
    QLinearGradient sky(picture.topLeft(), picture.bottomRight());
    sky.setColorAt(0, QColor(36, 148, 253));
    sky.setColorAt(0.5, QColor(168, 107, 253));
    sky.setColorAt(1, QColor(237, 70, 165));
    painter.fillPath(corner, sky);

    painter.save();
    painter.setClipPath(corner);
    const QRectF island(picture.center().x() - kIsland.width() / 2.0, picture.top(), kIsland.width(), kIsland.height());
    const QPainterPath shape = islandPath(island);
    switch (look_) {
    case PanelLook::black: painter.fillPath(shape, Qt::black); break;
    case PanelLook::smoked:
        painter.fillPath(shape, IslandBackdrop::smokedTint());
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.35));
        break;
    case PanelLook::liquidGlass: paintGlass(painter, shape, island, 1.0); break;
    case PanelLook::liquidGlassClear:
        // The dimming goes on first, so the half-strength sheen lies over it and keeps its light
        // rim.
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.3));
        paintGlass(painter, shape, island, 0.5);
        break;
    }
    painter.restore();

    const bool selected = isChecked();
    const qreal border = selected ? 3 : 1;
    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.12f);
    painter.setPen(QPen(selected ? palette().color(QPalette::Highlight) : faint, border));
    // A pen straddles its path, so the rectangle moves in by half the line and the radius shrinks
    // with it: a line of 3 gives 1.5 and 12.5, a line of 1 gives 0.5 and 13.5. The border's outer
    // edge thus stays on the picture's edge.
    const qreal inset = border / 2;
    painter.drawRoundedRect(picture.adjusted(inset, inset, -inset, -inset), 14 - inset, 14 - inset);

    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::WindowText));
    painter.drawText(QRect(0, kPicture.height() + kGap, width(), fontMetrics().height()), Qt::AlignCenter, text());
}

} // namespace quillet
