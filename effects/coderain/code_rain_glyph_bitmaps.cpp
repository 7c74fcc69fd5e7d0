/*
 * Rasterises the code rain's characters into square 8-bit coverage bitmaps, one for each level of
 * detail. build loads the font files once and walks the alphabet; drawGlyph looks for the
 * character in its own face, then in the system's fonts if that is allowed, and paints its
 * outline. Every glyph is stored sharp and blurred, and those that came out empty are listed as
 * missing.
 */
#include "effects/coderain/code_rain_glyph_bitmaps.h"

#include <QFont>
#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <optional>

namespace quillet {

namespace {

// IPAGothic is a regular weight; the rain wants a semi-bold one, so its
// outlines are also stroked with a pen of this share of the font size.
constexpr double kKanaEmbolden = 0.045;

// The font is already at the size to draw, and the glyph index means something only within that
// font.
struct Found {
    QRawFont font;
    quint32 glyph = 0;
};

// Each file is read once per build; sizes are set on copies.
struct Faces {
    std::optional<QRawFont> kana;
    std::optional<QRawFont> mono;
    bool fallback = true;

    static std::optional<QRawFont> load(const std::string& file)
    {
        if (file.empty() || !QFile::exists(QString::fromStdString(file)))
            return std::nullopt;
        // The 64 is provisional, since fromFace sets the real size.
        QRawFont font(QString::fromStdString(file), 64, QFont::PreferNoHinting);
        if (!font.isValid())
            return std::nullopt;
        return font;
    }
    explicit Faces(const CodeRainFonts& fonts)
        : kana(load(fonts.kanaFile)), mono(load(fonts.monoFile)), fallback(fonts.fallback)
    {
    }
};

std::optional<Found> fromFace(const std::optional<QRawFont>& face, const QString& text, double pixelSize)
{
    if (!face)
        return std::nullopt;
    QRawFont font = *face;
    font.setPixelSize(pixelSize);
    const auto indexes = font.glyphIndexesForString(text);
    // Index 0 is a font's own missing-character glyph. Refusing it lets the caller try the
    // system's fonts instead of drawing an empty box.
    if (indexes.size() != 1 || indexes[0] == 0)
        return std::nullopt;
    return Found {font, indexes[0]};
}

// The face the system would draw the character with, as the text engine
// finds it through font merging.
std::optional<Found> fromSystem(const QString& text, double pixelSize)
{
    QFont base;
    base.setHintingPreference(QFont::PreferNoHinting);
    base.setPixelSize(64);
    QTextLayout layout(text, base);
    layout.beginLayout();
    // The layout yields no glyph runs until it has a line.
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const auto indexes = run.glyphIndexes();
        if (indexes.size() != 1 || indexes[0] == 0)
            continue;
        QRawFont font = run.rawFont();
        if (!font.isValid())
            continue;
        // The run's font has the layout's size of 64. A glyph index doesn't depend on size, so it
        // stays valid after the change.
        font.setPixelSize(pixelSize);
        return Found {font, indexes[0]};
    }
    return std::nullopt;
}

CodeRainFonts standardFonts()
{
    return {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", true};
}

// Gives s * s bytes, row by row without padding. A character found nowhere leaves them all zero,
// which build takes as missing.
std::vector<std::uint8_t> drawGlyph(const CodeRainGlyph& glyph, int level, const Faces& faces)
{
    const int s = CodeRainGlyph::sizeOf(level);
    std::vector<std::uint8_t> out(std::size_t(s * s), 0);
    const bool kana = glyph.face == CodeRainGlyph::Face::kana;
    const double pixelSize = (kana ? CodeRainGlyph::kanaSize : CodeRainGlyph::monoSize) * s;
    const QString text = QString::fromStdString(glyph.character());
    auto found = fromFace(kana ? faces.kana : faces.mono, text, pixelSize);
    if (!found && faces.fallback)
        found = fromSystem(text, pixelSize);
    if (!found)
        return out;

    QPainterPath path = found->font.pathForGlyph(found->glyph);
    // Outlines may overlap themselves; the default odd-even rule would leave holes where they do.
    path.setFillRule(Qt::WindingFill);
    // A pen is centred on the outline, so half of it falls outside: at a pixel size of 100 it is
    // 4.5 wide and adds 2.25 on each side.
    const double pen = kana ? kKanaEmbolden * pixelSize : 0;
    // The pen widens both sides alike, so the centre stays put. In a cell of 64, an outline 40
    // wide starting at 4 moves by 12 - 4 = 8, and with a pen of 2 by 11 - 3 = 8.
    const QRectF box = path.isEmpty() ? QRectF() : path.boundingRect().adjusted(-pen / 2, 0, pen / 2, 0);

    QImage image(s, s, QImage::Format_Grayscale8);
    image.fill(0);
    {
        // The inner block ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Set before the placing below, so the placed glyph is mirrored within its cell: in a cell
        // of 64, x = 10 lands at 54.
        if (glyph.flip == CodeRainGlyph::Flip::horizontal) {
            painter.translate(s, 0);
            painter.scale(-1, 1);
        } else if (glyph.flip == CodeRainGlyph::Flip::vertical) {
            // This turns the baseline over too, leaving it as far below the top as it was above
            // the bottom.
            painter.translate(0, s);
            painter.scale(1, -1);
        }
        // Centred across, on a baseline 0.24 of the cell above the bottom.
        painter.translate((s - box.width()) / 2 - box.left(), (1 - CodeRainGlyph::baseline) * s);
        painter.fillPath(path, Qt::white);
        if (pen > 0)
            painter.strokePath(path, QPen(Qt::white, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Copied by rows because QImage pads each one to a multiple of four bytes.
    for (int y = 0; y < s; ++y)
        std::memcpy(out.data() + std::size_t(y * s), image.constScanLine(y), std::size_t(s));
    return out;
}

} // namespace

CodeRainFonts CodeRainFonts::standard() { return standardFonts(); }

std::vector<std::uint8_t> CodeRainGlyphBitmaps::draw(const CodeRainGlyph& glyph, int level, const CodeRainFonts& fonts)
{
    // Reads the font files on each call; build shares one Faces among all its glyphs.
    return drawGlyph(glyph, level, Faces(fonts));
}

CodeRainGlyphBitmaps CodeRainGlyphBitmaps::build(const CodeRainFonts& fonts)
{
    const auto& alphabet = CodeRainGlyph::alphabet();
    const Faces faces(fonts);
    CodeRainGlyphBitmaps out;
    out.slices.resize(std::size_t(CodeRainGlyph::sliceCount));
    for (std::size_t n = 0; n < alphabet.size(); ++n) {
        Levels& sharp = out.slices[n];
        // The blurred half follows the sharp one: with an alphabet of 3, glyph 1 is slice 1 and
        // its blur slice 4. sliceCount must therefore be at least twice the alphabet's size.
        Levels& soft = out.slices[n + alphabet.size()];
        for (int level = 0; level < CodeRainGlyph::levelCount; ++level) {
            // Each level is drawn from the outline at its own size, not shrunk from the larger
            // one.
            sharp[std::size_t(level)] = drawGlyph(alphabet[n], level, faces);
            soft[std::size_t(level)] = CodeRainGlyph::blur(sharp[std::size_t(level)], CodeRainGlyph::sizeOf(level), level);
        }
        const auto& largest = sharp[0];
        // Only the first level is tested, so a glyph that exists but paints nothing is listed as
        // well.
        if (std::none_of(largest.begin(), largest.end(), [](std::uint8_t b) { return b != 0; }))
            out.missing.push_back(alphabet[n].character());
    }
    return out;
}

} // namespace quillet
