/*
 * Supplies the rain's glyph list and the image arithmetic for their pictures. blur softens a
 * square one-byte image with a Gaussian whose width and reach come from blurSigma and blurRadius.
 * inkBox scans a stack of such images and returns the inked area as fractions of the side, and
 * united merges two of these areas.
 */
#include "core/code_rain_glyph.h"

#include <algorithm>
#include <cmath>

#include "core/utf8.h"

namespace quillet {

std::string CodeRainGlyph::character() const { return utf8(codePoint); }

const std::vector<CodeRainGlyph>& CodeRainGlyph::alphabet()
{
    // Built on the first call and shared by reference afterwards. The order is fixed, with the
    // digits starting at index 31, so an insertion shifts the index of every glyph after it.
    static const std::vector<CodeRainGlyph> glyphs = [] {
        using F = Face;
        using X = Flip;
        std::vector<CodeRainGlyph> out;
        // Half-width katakana, mirrored.
        for (char32_t c : {0xFF8A, 0xFF8B, 0xFF7C, 0xFF82, 0xFF73, 0xFF70, 0xFF85, 0xFF90, 0xFF93, 0xFF86, 0xFF7B,
                 0xFF9C, 0xFF75, 0xFF98, 0xFF8E, 0xFF8F, 0xFF74, 0xFF77, 0xFF91, 0xFF83, 0xFF79, 0xFF92, 0xFF76,
                 0xFF95, 0xFF97, 0xFF7E, 0xFF88, 0xFF7D, 0xFF80, 0xFF87})
            out.push_back({c, F::kana, X::horizontal});
        out.push_back({U'\u65E5', F::kana, X::none});
        for (char32_t d = U'0'; d <= U'9'; ++d) {
            const X flip = (d == U'2' || d == U'5' || d == U'9') ? X::horizontal
                : (d == U'3' || d == U'6')                      ? X::vertical
                                                                : X::none;
            out.push_back({d, F::mono, flip});
        }
        out.push_back({U'Z', F::mono, X::none});
        for (char32_t c : {U'*', U'+', U':', U'=', U'.', U'<', U'>', U'"'})
            out.push_back({c, F::mono, X::none});
        out.push_back({U'\uFF5C', F::kana, X::none});
        out.push_back({U'\u00A6', F::mono, X::none});
        out.push_back({U'_', F::mono, X::none});
        return out;
    }();
    return glyphs;
}

// Halves with each level: 2.6, 1.3, 0.65. The shift needs a level from 0 to 30.
double CodeRainGlyph::blurSigma(int level) { return 2.6 / double(1 << level); }

// Three sigmas to each side, rounded up: 8, 4 and 2 texels for levels 0, 1 and 2.
int CodeRainGlyph::blurRadius(int level) { return std::max(int(std::ceil(3 * blurSigma(level))), 1); }

// A Gaussian separates into a pass along x and one along y, so level 0 reads 17 texels twice per
// output instead of 17 x 17.
std::vector<std::uint8_t> CodeRainGlyph::blur(std::span<const std::uint8_t> sharp, int size, int level)
{
    const double sigma = blurSigma(level);
    const int r = blurRadius(level);
    std::vector<double> weights(std::size_t(2 * r + 1));
    double total = 0;
    for (int x = -r; x <= r; ++x) {
        weights[std::size_t(x + r)] = std::exp(-double(x * x) / (2 * sigma * sigma));
        total += weights[std::size_t(x + r)];
    }
    const std::size_t n = std::size_t(size) * std::size_t(size);
    // The first pass is kept in doubles, so rounding to bytes happens only once, at the end.
    std::vector<double> rows(n, 0.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum = 0;
            for (int k = -r; k <= r; ++k) {
                const int at = x + k;
                // Texels outside the image, or past the end of a short input, count as zero. The
                // sum is still divided by the full weight, so ink fades towards the borders.
                if (at >= 0 && at < size && std::size_t(y * size + at) < sharp.size())
                    sum += sharp[std::size_t(y * size + at)] * weights[std::size_t(k + r)];
            }
            rows[std::size_t(y * size + x)] = sum / total;
        }
    std::vector<std::uint8_t> out(n, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum = 0;
            for (int k = -r; k <= r; ++k) {
                const int at = y + k;
                if (at >= 0 && at < size)
                    sum += rows[std::size_t(at * size + x)] * weights[std::size_t(k + r)];
            }
            // The gain makes up for some of the brightness that spreading takes away: 100 becomes
            // 170, and anything from 150 up is held at 255 so the byte cannot wrap.
            const double value = sum / total * 1.7;
            out[std::size_t(y * size + x)] = value <= 0 ? 0 : std::uint8_t(std::lround(std::min(value, 255.0)));
        }
    return out;
}

CodeRainGlyph::InkBox CodeRainGlyph::InkBox::united(const InkBox& other) const
{
    // An empty box must not take part in the minimum and maximum, or its own coordinates would
    // stretch the result.
    if (empty())
        return other;
    if (other.empty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
        std::max(bottom, other.bottom)};
}

CodeRainGlyph::InkBox CodeRainGlyph::inkBox(std::span<const std::uint8_t> layers, int size, int slices)
{
    InkBox box;
    if (size < 1 || slices < 1)
        return box;
    const std::size_t area = std::size_t(size) * std::size_t(size);
    // Starts inside out, so the first inked texel sets all four bounds; x1 still at -1 afterwards
    // means no ink was found.
    int x0 = size, y0 = size, x1 = -1, y1 = -1;
    // Only complete slices are read; a partial one at the end of layers is skipped.
    for (int n = 0; n < slices && std::size_t(n + 1) * area <= layers.size(); ++n)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (layers[std::size_t(n) * area + std::size_t(y) * std::size_t(size) + std::size_t(x)] != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
    if (x1 < 0)
        return box;
    // A texel's weight reaches from half a texel before its left
    // neighbour's centre to the right one's: (x - 0.5, x + 1.5) / size.
    auto axis = [size](int from, int to, float& low, float& high) {
        // With size 64 and ink in columns 10 ... 20, the range is 9.5 / 64 to 21.5 / 64, about
        // 0.148 to 0.336.
        low = (float(from) - 0.5f) / float(size);
        high = (float(to) + 1.5f) / float(size);
        // Ink in the first or last texel pushes a bound to or past the edge, and the whole axis is
        // then opened to 0 ... 1, not just that side. The other axis keeps its own range.
        if (low <= 0.f || high >= 1.f) {
            low = 0.f;
            high = 1.f;
        }
    };
    axis(x0, x1, box.left, box.right);
    axis(y0, y1, box.top, box.bottom);
    return box;
}

} // namespace quillet
