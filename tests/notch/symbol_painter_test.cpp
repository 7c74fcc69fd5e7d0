/*
 * Checks the painter that draws the app's symbols by name, by painting onto small transparent
 * images and examining the pixels left there. The table of names drives most tests, so a new
 * symbol added to it is checked for size, position, colour, uniqueness and even translucency.
 * Other tests cover unknown names, empty and wide boxes, the painter's state and the two-colour
 * drawing. The last one only saves a sheet to look at.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <set>
#include <string>

#include "notch/symbol_painter.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// The names the island, the timer controls and the tray menu ask for.
const char* const kNames[] = {"pause.fill", "play.fill", "forward.end.fill", "arrow.counterclockwise", "stop.fill",
    "cup.and.heat.waves", "briefcase", "checkmark", "timer", "ellipsis.circle", "play.rectangle", "stop.circle",
    "sun.max", "calendar", "gearshape", "power", "sparkles", "arrow.down.circle", "shuffle", "checkmark.circle",
    "checkmark.circle.fill", "chevron.forward"};

const QColor kInk(255, 190, 40);

// The canvas may be larger than the box, so that ink straying outside the box lands on the image
// and can be found. The transparent fill is needed because a new QImage holds uninitialised
// pixels.
QImage draw(std::string_view name, QSize canvas, const QRectF& box)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolPainter::paint(painter, name, box, kInk);
    return image;
}

// When nothing is painted, the count stays 0 and the bounds stay a null rectangle.
struct Ink {
    int pixels = 0;
    QRect bounds;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                // Any alpha above zero counts, so the soft antialiased edge pixels are part of
                // both the count and the bounds.
                ++ink.pixels;
                // Uniting with a null rectangle gives the other one, so the first inked pixel
                // starts the bounds without a special case.
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

TEST(SymbolPainterTest, KnowsExactlyTheNamesTheViewsUse)
{
    for (const char* name : kNames)
        EXPECT_TRUE(SymbolPainter::knows(name)) << name;
    // Together with the loop above, the equal count means the painter knows no name missing from
    // the table. A symbol added to the painter must be added there too.
    EXPECT_EQ(SymbolPainter::names().size(), std::size(kNames));
    // Near misses: empty, a bare prefix, another case, a trailing space and an extra suffix. The
    // match has to be exact.
    for (const char* name : {"", "pause", "Pause.fill", "play.fill ", "sparkles.2"})
        EXPECT_FALSE(SymbolPainter::knows(name)) << name;
    EXPECT_EQ(inkOf(draw("no.such.symbol", {40, 40}, QRectF(4, 4, 32, 32))).pixels, 0);
}

// Each drawing fills a fair part of its box, stays inside it, is centred,
// uses only the colour given, and differs from every other drawing.
TEST(SymbolPainterTest, EachSymbolIsDrawnInsideItsBoxInTheGivenColour)
{
    // The box leaves a margin of 10 on every side of the 60 x 60 canvas, and its centre is at 30,
    // 30.
    const QRectF box(10, 10, 40, 40);
    std::set<QByteArray> seen;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const QImage image = draw(name, {60, 60}, box);
        const Ink ink = inkOf(image);
        // Whole-number division: 1600 / 12 is 133, so at least 134 of the box's 1600 pixels must
        // carry ink.
        EXPECT_GT(ink.pixels, 40 * 40 / 12);
        // One pixel of slack on each side allows for antialiased edges, so ink may lie from 9 to
        // 50.
        EXPECT_TRUE(box.toAlignedRect().adjusted(-1, -1, 1, 1).contains(ink.bounds));
        EXPECT_NEAR(ink.bounds.center().x(), 30, 5);
        EXPECT_NEAR(ink.bounds.center().y(), 30, 5);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y)); // premultiplied is read back unpremultiplied
                // Only opaque pixels are compared. In a premultiplied image, a faint pixel's
                // colour is rounded and does not read back exactly.
                if (c.alpha() == 255) {
                    ASSERT_EQ(c.rgb(), kInk.rgb()) << x << "," << y;
                }
            }
        // The set keeps a copy of each image's raw bytes, and insert reports false when equal
        // bytes are already there. This works because all the images share one size and format.
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())).second)
            << "drawn like another symbol";
    }
}

// Overlapping parts of one drawing must not add up: a faint symbol stays evenly faint.
TEST(SymbolPainterTest, ATranslucentColourIsNeverDrawnDenserThanItself)
{
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // With alpha 77, two overlapping layers would add up to about 77 + 77 * 178 / 255 = 131,
        // far above the upper limit of 78.
        SymbolPainter::paint(painter, name, QRectF(10, 10, 40, 40), QColor(255, 255, 255, 77));
        painter.end();
        int densest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                densest = std::max(densest, qAlpha(image.pixel(x, y)));
        // The lower limit makes sure that some pixel is fully covered; otherwise a drawing that is
        // too thin or missing would pass the upper one.
        EXPECT_GE(densest, 70);
        EXPECT_LE(densest, 78);
    }
}

TEST(SymbolPainterTest, UsesTheCentredSquareOfAWideBoxAndLeavesThePainterAsFound)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Pen, brush, transform and opacity all differ from a new painter's defaults, so a painter
    // that was reset instead of restored would be noticed.
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::blue);
    painter.translate(2, 0);
    painter.setOpacity(0.5);
    const QTransform before = painter.transform();
    // The box's left edge of -2 cancels the translation of 2, so on the image it covers 0 to 120.
    // Its centred 40-point square is then 40 to 80, which the ink may pass by one pixel.
    SymbolPainter::paint(painter, "stop.circle", QRectF(-2, 0, 120, 40), kInk);
    EXPECT_EQ(painter.transform(), before);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(painter.opacity(), 0.5);
    painter.end();
    const Ink ink = inkOf(image);
    EXPECT_GE(ink.bounds.left(), 40 - 1);
    EXPECT_LE(ink.bounds.right(), 80 + 1);

    // An empty box draws nothing.
    EXPECT_EQ(inkOf(draw("play.fill", {20, 20}, QRectF(5, 5, 0, 10))).pixels, 0);
}

// The selection mark: a white check on the accent circle, nothing outside it.
TEST(SymbolPainterTest, TheFilledCheckCircleTakesTwoColours)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor accent(30, 110, 230);
    SymbolPainter::paintPalette(painter, "checkmark.circle.fill", QRectF(10, 10, 40, 40), Qt::white, accent);
    // Not a circle name, so this call must paint nothing. Its box lies in the corner, more than 28
    // from the circle's centre, so soft edges painted there would count as outside.
    SymbolPainter::paintPalette(painter, "play.fill", QRectF(0, 0, 10, 10), Qt::white, accent);
    painter.end();
    int white = 0, blue = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 255) {
                // The circle's radius is 20; the limit of 21 leaves room for its antialiased rim.
                outside += c.alpha() > 0 && std::hypot(x + 0.5 - 30, y + 0.5 - 30) > 21;
                continue;
            }
            white += c == QColor(Qt::white);
            blue += c == accent;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(blue, 6 * white);
    EXPECT_EQ(outside, 0) << "only circle names take a palette";
}

TEST(SymbolPainterTest, SavesASheetOfEverySymbol)
{
    constexpr int kCell = 56;
    const int count = static_cast<int>(std::size(kNames));
    // Adding 5 before dividing rounds the rows up: 22 symbols in six columns need 27 / 6 = 4 rows.
    QImage sheet(kCell * 6, kCell * ((count + 5) / 6), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(24, 24, 26));
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        // The divisions are on whole numbers, so symbol 7 goes to column 1, row 1, at 56, 56. The
        // margin of 10 leaves it a square of 36.
        const QRectF cell((i % 6) * kCell, (i / 6) * kCell, kCell, kCell);
        SymbolPainter::paint(painter, kNames[i], cell.adjusted(10, 10, -10, -10), Qt::white);
    }
    painter.end();
    testing::saveRender(sheet, QStringLiteral("symbols"));
}

} // namespace
} // namespace quillet
