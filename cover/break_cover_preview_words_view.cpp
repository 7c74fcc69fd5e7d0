/*
 * Paints the try-out's title and dismiss hint over a dark patch at the widget's centre. A change
 * of the words' title or a resize marks the cached layout stale; layout() measures again on the
 * next request, and both the repaint area and the sprite are built from its rectangles.
 * paintEvent() draws the patch live, then lays over it one cached image holding the title, the
 * hint row and their shadows. Changes of level or fade therefore touch only the opacity, and text
 * is drawn again only when the sprite's key changes.
 */
#include "cover/break_cover_preview_words_view.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "cover/break_cover_patch.h"
#include "cover/break_cover_shadow.h"
#include "notch/text_styles.h"

namespace quillet {

namespace {

using Style = TextStyles::Style;

// The title's and the hint's shadows: opacity, radius, offset down.
struct Shadow {
    double opacity;
    double radius;
    double dy;
};
constexpr Shadow kTitleShadow {0.5, 6, 1};
constexpr Shadow kHintShadow {0.65, 3, 1};
constexpr double kHintOpacity = 0.92;
// Between the pointer and the hint's words, in points.
constexpr double kIconGap = 8;
// Between the title and the hint row, times k.
constexpr double kLineGap = 18;
// Long titles wrap within this share of the screen's width.
constexpr double kTitleWidth = 0.8;

// layout() measures and makeSprite() draws with the font from here; two different fonts would make
// the text overflow or miss its rectangle.
QFont titleFont() { return TextStyles::font(Style::largeTitle, QFont::DemiBold); }
QFont hintFont() { return TextStyles::font(Style::title3, QFont::Medium); }

// Shared by the measuring in layout() and the drawing in makeSprite(), so a long title breaks its
// lines under the same rules in both.
constexpr int kTitleFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// A black copy of the ink's alpha, blurred with sigma = radius / 2, under the ink.
void drawWithShadow(QPainter& out, const QImage& ink, const Shadow& shadow, double dpr)
{
    // The shade goes in first and the ink over it; the other order would darken the letters. Both
    // images carry the pixel ratio, so dy counts in points: 1 is two pixels at ratio 2.
    const QImage shade = BreakCoverShadow::of(ink, shadow.opacity, shadow.radius, dpr);
    out.drawImage(QPointF(0, shadow.dy), shade);
    out.drawImage(QPointF(0, 0), ink);
}

} // namespace

// The words are held by reference and not owned, so they must outlive the view. The current title
// is noted at once, so the first change signal is compared with a real title.
BreakCoverPreviewWordsView::BreakCoverPreviewWordsView(BreakCoverPreviewWords& words, QWidget* parent)
    : QWidget(parent)
    , words_(words)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    laidTitle_ = words_.title();
    connect(&words_, &BreakCoverPreviewWords::changed, this, &BreakCoverPreviewWordsView::wordsChanged);
}

// Values outside 0...1 are clamped before the comparison, so going from 1 to 1.3 repaints nothing.
// The cached sprite stays valid, since the fade is applied while painting.
void BreakCoverPreviewWordsView::setWindowFade(double fade)
{
    fade = std::clamp(fade, 0.0, 1.0);
    if (fade == windowFade_)
        return;
    windowFade_ = fade;
    update(drawnArea().toAlignedRect());
}

void BreakCoverPreviewWordsView::wordsChanged()
{
    // The old place of the words, and the new one when the title moved them.
    QRect dirty = drawnArea().toAlignedRect();
    // The cached layout still belongs to the previous title here, so the area above is the old
    // one. Only after laidOut_ is cleared does drawnArea() measure the new title; clearing it
    // earlier would leave remains of a longer old title on the screen.
    if (words_.title() != laidTitle_) {
        laidTitle_ = words_.title();
        laidOut_ = false;
        dirty |= drawnArea().toAlignedRect();
    }
    update(dirty);
}

void BreakCoverPreviewWordsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    laidOut_ = false;
}

// Measures once and answers from the cache until a resize or a new title clears laidOut_. The
// title and the hint row are centred as one block: at height 800, k is 1, so a title 50 high and a
// row 24 high make 50 + 18 + 24 = 92, and the block starts at (800 - 92) / 2 = 354.
const BreakCoverPreviewWordsView::Layout& BreakCoverPreviewWordsView::layout() const
{
    if (laidOut_)
        return layout_;
    laidOut_ = true;
    const double w = width();
    const double h = height();
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF hintMetrics(hintFont());
    // At least one point wide, so a widget without a size yet still gives the metrics a usable
    // width to wrap in.
    const double maxWidth = std::max(1.0, w * kTitleWidth);
    QRectF title = titleMetrics.boundingRect(QRectF(0, 0, maxWidth, 1e6), kTitleFlags, words_.title());
    // Keeps a line's height even for an empty title, so the hint row does not move up.
    title.setHeight(std::max(title.height(), titleMetrics.height()));
    // The pointer's box is a square as high as a line of the hint, rounded to whole points. Icon
    // and text are then both centred on the row's middle.
    const double side = std::round(hintMetrics.height());
    const double hintWidth = hintMetrics.horizontalAdvance(BreakCoverPreviewWords::hintText());
    const double rowWidth = side + kIconGap + hintWidth;
    const double rowHeight = std::max(side, hintMetrics.height());
    const double total = title.height() + kLineGap * k() + rowHeight;
    const double top = (h - total) / 2;

    layout_.title = QRectF((w - title.width()) / 2, top, title.width(), title.height());
    layout_.row = QRectF((w - rowWidth) / 2, layout_.title.bottom() + kLineGap * k(), rowWidth, rowHeight);
    layout_.icon = QRectF(layout_.row.left(), layout_.row.center().y() - side / 2, side, side);
    layout_.hint = QRectF(layout_.icon.right() + kIconGap, layout_.row.center().y() - hintMetrics.height() / 2,
        hintWidth, hintMetrics.height());
    return layout_;
}

QRectF BreakCoverPreviewWordsView::patchRect() const
{
    BreakCoverPatch patch;
    patch.k = k();
    return patch.drawnRect(QPointF(width() / 2.0, height() / 2.0));
}

QRectF BreakCoverPreviewWordsView::titleRect() const { return layout().title; }
QRectF BreakCoverPreviewWordsView::hintRowRect() const { return layout().row; }
QRectF BreakCoverPreviewWordsView::iconRect() const { return layout().icon; }
QRectF BreakCoverPreviewWordsView::hintTextRect() const { return layout().hint; }

QRectF BreakCoverPreviewWordsView::drawnArea() const
{
    // Room for the shadows around the words: ceil(1.5 * 6) + 2 = 11 points. The hint's smaller
    // shadow would need 7, so the title's pad covers both. makeSprite() uses the same sum; a
    // larger sprite than this area would leave stale edges after an update.
    const double pad = std::ceil(1.5 * kTitleShadow.radius) + 2;
    const QRectF words = layout().title.united(layout().row).adjusted(-pad, -pad, pad, pad);
    return words.united(patchRect());
}

void BreakCoverPreviewWordsView::paintClickSymbol(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const double s = box.width();
    // Maps shares of the box to painter coordinates, with the width as the scale for both axes; a
    // box that is not square would be filled wrongly. In a box 20 wide at left 100, x = 0.44 lands
    // at 108.8.
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pointer, its tip towards the upper left.
    QPainterPath arrow;
    arrow.moveTo(at(0.44, 0.38));
    arrow.lineTo(at(0.44, 0.97));
    arrow.lineTo(at(0.57, 0.84));
    arrow.lineTo(at(0.66, 1.00));
    arrow.lineTo(at(0.75, 0.96));
    arrow.lineTo(at(0.66, 0.80));
    arrow.lineTo(at(0.85, 0.79));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(arrow);
    // Three short marks fanning out from the tip: the click.
    QPen marks(colour, std::max(1.0, 0.08 * s), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(marks);
    painter.drawLine(at(0.30, 0.38), at(0.08, 0.38));
    painter.drawLine(at(0.33, 0.27), at(0.17, 0.11));
    painter.drawLine(at(0.44, 0.24), at(0.44, 0.03));
    painter.restore();
}

void BreakCoverPreviewWordsView::makeSprite() const
{
    const double dpr = devicePixelRatioF();
    // The key names what the sprite depends on: title, size and pixel ratio. The hint text is not
    // part of it, nor are level and fade, which are applied in paintEvent().
    const QString key = words_.title() + QLatin1Char('|') + QString::number(width()) + QLatin1Char('x')
        + QString::number(height()) + QLatin1Char('|') + QString::number(dpr);
    if (key == spriteKey_)
        return;
    spriteKey_ = key;
    const Layout& lay = layout();
    const double pad = std::ceil(1.5 * kTitleShadow.radius) + 2;
    // Grown to whole points, so the sprite is drawn at a whole position and its letters are not
    // smeared between points.
    spriteRect_ = QRectF(lay.title.united(lay.row).adjusted(-pad, -pad, pad, pad).toAlignedRect());
    const QSize pixels = (spriteRect_.size() * dpr).toSize().expandedTo(QSize(1, 1));
    const auto blank = [&] {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        return image;
    };
    QImage titleInk = blank();
    {
        // Moved by the sprite's corner, the painter takes the layout's widget coordinates as they
        // are. The block ends the painter before the image is read for its shadow.
        QPainter p(&titleInk);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.translate(-spriteRect_.topLeft());
        p.setFont(titleFont());
        p.setPen(Qt::white);
        p.drawText(lay.title, kTitleFlags, words_.title());
    }
    QImage hintInk = blank();
    {
        QPainter p(&hintInk);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.translate(-spriteRect_.topLeft());
        const QColor ink = QColor::fromRgbF(1, 1, 1, float(kHintOpacity));
        paintClickSymbol(p, lay.icon, ink);
        p.setFont(hintFont());
        p.setPen(ink);
        p.drawText(lay.hint, Qt::AlignLeft | Qt::AlignVCenter, BreakCoverPreviewWords::hintText());
    }
    sprite_ = blank();
    QPainter out(&sprite_);
    drawWithShadow(out, titleInk, kTitleShadow, dpr);
    drawWithShadow(out, hintInk, kHintShadow, dpr);
}

void BreakCoverPreviewWordsView::paintEvent(QPaintEvent* event)
{
    const double level = std::clamp(words_.level(), 0.0, 1.0);
    // Level and window fade multiply: 0.5 and 0.5 give 0.25. At 0 nothing is painted and the
    // widget stays clear. The patch receives the two factors separately, the sprite their product.
    const double opacity = level * windowFade_;
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const BreakCoverPatch patch {words_.tone(), words_.options(), k(), level};
    patch.paint(painter, QPointF(width() / 2.0, height() / 2.0), windowFade_);
    makeSprite();
    painter.setOpacity(opacity);
    painter.drawImage(spriteRect_.topLeft(), sprite_);
}

} // namespace quillet
