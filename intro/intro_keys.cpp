/*
 * Shows a row of key caps that go down from left to right as a timed loop runs. loop_ supplies the
 * time and the run and repaints the widget while there is something to animate; downCount turns
 * them into a number of pressed caps. A mouse hold overrides the loop until release. Painting
 * takes each cap's picture from IntroKeyPictures and draws the texts over it.
 */
#include "intro/intro_keys.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "intro/intro_key_pictures.h"

namespace quillet {

namespace {

const QColor kFaceText(240, 235, 255);
constexpr double kFaceInset = 9;
constexpr int kSmallestLegend = 11;

QFont faceFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

IntroKeys::IntroKeys(FocusClockPtr clock, RunSource run, std::function<void()> press, QWidget* parent)
    : QWidget(parent)
    , loop_(new IntroLoopClock(this, std::move(clock), std::move(run), [this] { return !caps_.empty(); }))
    , press_(std::move(press))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IntroKeys::setCaps(std::vector<IntroKeyCap> caps)
{
    caps_ = std::move(caps);
    // The size policy is fixed, so the layout must be told that sizeHint has changed. The timer
    // isn't touched here: call refreshTimer after going from no caps to some, or back.
    updateGeometry();
    update();
}

void IntroKeys::setDark(bool dark)
{
    dark_ = dark;
    update();
}

QSize IntroKeys::sizeHint() const
{
    // Also keeps size() - 1 below from wrapping round for an empty row.
    if (caps_.empty())
        return {0, 0};
    double width = IntroKeyCap::kSpacing * double(caps_.size() - 1);
    for (const auto& cap : caps_)
        width += IntroKeyCap::pictureWidth(cap.width);
    return {int(std::ceil(width)), int(std::ceil(IntroKeyCap::kPictureHeight))};
}

int IntroKeys::downCount() const
{
    // A held mouse button puts the whole row down, wherever the loop is.
    if (hold_.isHeld())
        return int(caps_.size());
    return IntroBeats::keysMoment(loop_->now(), loop_->run(), int(caps_.size())).down;
}

void IntroKeys::mousePressEvent(QMouseEvent* event)
{
    // With no caps there is nothing to hold down.
    if (!caps_.empty())
        hold_.press(*this, *event);
}

void IntroKeys::mouseReleaseEvent(QMouseEvent* event)
{
    // release comes first so that the hold ends even when press_ is empty.
    if (hold_.release(*this, *event) && press_)
        press_();
}

QFont IntroKeys::legendFont(const IntroKeyCap& cap)
{
    // A face 60 wide would leave 60 - 2 * 9 = 42 for the legend.
    const double room = IntroKeyCap::faceWidth(cap.width) - 2 * kFaceInset;
    const QString legend = QString::fromStdString(cap.legend);
    int size = int(cap.legendPointSize());
    // A long key name would run over its neighbours: shrink it to the face.
    while (size > kSmallestLegend && QFontMetricsF(faceFont(size, QFont::Medium)).horizontalAdvance(legend) > room)
        --size;
    return faceFont(size, QFont::Medium);
}

void IntroKeys::paintFace(QPainter& p, const IntroKeyCap& cap, const QRectF& picture, bool down) const
{
    const double faceWidth = IntroKeyCap::faceWidth(cap.width);
    QRectF face(picture.center().x() - faceWidth / 2, picture.center().y() - IntroKeyCap::kFaceHeight / 2, faceWidth,
        IntroKeyCap::kFaceHeight);
    // Saved and restored so the pressed scale and opacity don't carry over to the next cap.
    p.save();
    if (down) {
        // Scales about the face's centre, so the texts shrink in place instead of sliding towards
        // the origin.
        p.translate(face.center());
        p.scale(0.976, 0.976);
        p.translate(-face.center());
        p.setOpacity(0.88);
    }
    p.setPen(kFaceText);
    if (!cap.legend.empty()) {
        const QFont font = legendFont(cap);
        p.setFont(font);
        // Shrinking stops at 11 pixels; a legend still too wide there is cut with an ellipsis.
        const QString text = QFontMetricsF(font).elidedText(
            QString::fromStdString(cap.legend), Qt::ElideRight, faceWidth - 2 * kFaceInset);
        p.drawText(face, Qt::AlignCenter, text);
    }
    if (!cap.sign.empty()) {
        p.setFont(faceFont(22, QFont::Normal));
        p.drawText(face.adjusted(0, 4, -kFaceInset, 0), Qt::AlignTop | Qt::AlignRight, QString::fromStdString(cap.sign));
    }
    if (!cap.name.empty()) {
        p.setFont(faceFont(13, QFont::Medium));
        p.drawText(face.adjusted(kFaceInset, 0, 0, -7), Qt::AlignBottom | Qt::AlignLeft, QString::fromStdString(cap.name));
    }
    p.restore();
}

void IntroKeys::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int down = downCount();
    const qreal dpr = devicePixelRatioF();
    double x = 0;
    for (std::size_t i = 0; i < caps_.size(); ++i) {
        const IntroKeyCap& cap = caps_[i];
        // With 2 of 3 down, caps 0 and 1 are pressed and cap 2 is up.
        const bool isDown = int(i) < down;
        const QRectF picture(x, 0, IntroKeyCap::pictureWidth(cap.width), IntroKeyCap::kPictureHeight);
        p.drawPixmap(picture.topLeft(), IntroKeyPictures::key(cap.width, dark_, isDown, dpr));
        paintFace(p, cap, picture, isDown);
        x += picture.width() + IntroKeyCap::kSpacing;
    }
}

} // namespace quillet
