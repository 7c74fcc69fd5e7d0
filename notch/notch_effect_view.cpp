#include "notch/notch_effect_view.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillet {

namespace {

// Points per sample along the cut line: fine enough that the cut end sits
// within a fraction of the line width of where it should.
constexpr double kSampleStep = 0.5;

// Beyond the pen on each side: the smoothing of its edge.
constexpr double kSmoothingSpill = 1;

QPen linePen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The pixels of an 8-bit alpha image that are not clear, one band per run
// of rows that cover the same columns.
QRegion regionOf(const QImage& alpha)
{
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> previous; // the last band's [from, to) column runs
    std::size_t bandStart = 0;
    std::vector<std::pair<int, int>> row;
    for (int y = 0; y < alpha.height(); ++y) {
        row.clear();
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width();) {
            if (!line[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < alpha.width() && line[x])
                ++x;
            row.emplace_back(from, x);
        }
        if (!row.empty() && row == previous && bandStart < rects.size() && rects.back().bottom() == y - 1) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        previous = row;
        bandStart = rects.size();
        for (const auto& [from, to] : row)
            rects.emplace_back(QPoint(from, y), QPoint(to - 1, y));
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

NotchEffectView::NotchEffectView(std::optional<NotchLight> light, IslandShape outline, bool isOpen, QWidget* parent)
    : QWidget(parent), light_(std::move(light)), outline_(std::move(outline)), isOpen_(isOpen)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NotchEffectView::setLight(const std::optional<NotchLight>& light)
{
    if (light == light_)
        return;
    light_ = light;
    update();
}

void NotchEffectView::setOutline(const IslandShape& outline)
{
    if (outline == outline_)
        return;
    outline_ = outline;
    update();
}

void NotchEffectView::setIsOpen(bool isOpen)
{
    if (isOpen == isOpen_)
        return;
    isOpen_ = isOpen;
    update();
}

QColor NotchEffectView::color(OutlineLook look)
{
    switch (look) {
    case OutlineLook::ruby: return QColor(0xE0, 0x24, 0x4A);
    case OutlineLook::emerald: return QColor(0x2E, 0xC4, 0x6E);
    case OutlineLook::citrine: return QColor(0xF2, 0xC2, 0x2E);
    case OutlineLook::sapphire: return QColor(0x2F, 0x6D, 0xF0);
    case OutlineLook::amethyst: return QColor(0x9B, 0x59, 0xD6);
    case OutlineLook::moonlight: return QColor(0xDD, 0xE6, 0xF5);
    case OutlineLook::rainbow: return QColor(0xFF, 0x7A, 0x1A);
    case OutlineLook::aurora: return QColor(0x3F, 0xE0, 0xC5);
    case OutlineLook::twilight: return QColor(0xC0, 0x5C, 0xB8);
    case OutlineLook::wick: return QColor(0xFF, 0xA8, 0x40);
    }
    return Qt::white;
}

QPainterPath NotchEffectView::line(const IslandShape& outline, const QRectF& rect, double progress)
{
    std::vector<IslandShape::Op> ops = outline.ops(rect);
    std::erase_if(ops, [](const IslandShape::Op& op) { return op.kind == IslandShape::Op::Kind::close; });
    const QPainterPath whole = IslandShape::render(ops);

    // Written so that NaN also lands on nothing.
    const double p = progress >= 1 ? 1.0 : (progress > 0 ? progress : 0.0);
    if (p <= 0 || whole.isEmpty())
        return {};
    if (p >= 1)
        return whole;

    const double length = whole.length();
    const double end = p * length;
    QPainterPath cut(whole.pointAtPercent(0));
    const int steps = std::max(1, int(std::ceil(end / kSampleStep)));
    for (int i = 1; i <= steps; ++i)
        cut.lineTo(whole.pointAtPercent(whole.percentAtLength(std::min(end, i * kSampleStep))));
    return cut;
}

QRegion NotchEffectView::drawnRegion() const
{
    const std::optional<double> progress = light_ ? std::optional(light_->progress) : std::nullopt;
    if (drawnRegion_ && drawnRegion_->progress == progress && drawnRegion_->outline == outline_
        && drawnRegion_->size == size())
        return drawnRegion_->region;
    QRegion region;
    const QPainterPath path = progress ? line(outline_, rect(), *progress) : QPainterPath();
    if (!path.isEmpty() && !size().isEmpty()) {
        QImage cover(size(), QImage::Format_Alpha8);
        cover.fill(0);
        QPainter painter(&cover);
        painter.setPen(linePen(Qt::black, kLineWidth + 2 * kSmoothingSpill));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.end();
        region = regionOf(cover);
    }
    drawnRegion_ = DrawnRegion {progress, outline_, size(), region};
    return region;
}

void NotchEffectView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appeared_ = true;
}

void NotchEffectView::paintEvent(QPaintEvent*)
{
    drawnLight_ = light_;
    if (!light_)
        return;
    const QPainterPath path = line(outline_, rect(), light_->progress);
    if (path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(linePen(color(light_->look), kLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace quillet
