/*
 * Shows one effect as a clickable row and reports to accessibility whether it is chosen. The
 * picture normally comes from tilePicture(), a cache shared by all picks and filled on first need;
 * with still_ set, each paint draws the reduced-motion preview directly. A click does not change
 * chosen_, only setChosen() does. The cache and its counter have no lock, so they belong to the
 * GUI thread.
 */
#include "intro/intro_effects_page_pick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "core/intro_effects_grid.h"
#include "notch/text_styles.h"
#include "previews/effect_preview_picture.h"

namespace quillet {

namespace {

constexpr int kLabelSpacing = 12;
constexpr qreal kPictureRadius = 9;

// Counts pictures drawn into the cache; cache hits and still previews leave it alone.
int drawnPictures = 0;

// A button that also reports whether its tile is the chosen one.
class PickAccessible final : public QAccessibleWidget {
public:
    explicit PickAccessible(IntroEffectsPagePick* pick) : QAccessibleWidget(pick, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = pick()->isChosen();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Going through click() makes an assistive press emit the same clicked signal as the
        // mouse.
        if (action == pressAction())
            pick()->click();
    }

private:
    IntroEffectsPagePick* pick() const { return static_cast<IntroEffectsPagePick*>(widget()); }
};

// Qt passes the class name with its namespace as key, so renaming either would quietly lose the
// selected state. The match is also what makes the cast valid. Null leaves the object to other
// factories.
QAccessibleInterface* pickAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("quillet::IntroEffectsPagePick") && object && object->isWidgetType())
        return new PickAccessible(static_cast<IntroEffectsPagePick*>(object));
    return nullptr;
}

void paintPreview(QPainter& p, ScreenEffect effect, const QRectF& area, bool still)
{
    const EffectPreviewPicture picture(effect, Duration::zero());
    EffectPreviewPicture::Now now;
    if (still) {
        now.reduceMotion = true;
    } else {
        // The moment depends on the effect alone and not on a clock, which is what lets
        // tilePicture() keep the result.
        now.now = Duration::fromSeconds(IntroEffectsGrid::posterSeconds(effect));
        now.isLive = true;
    }
    picture.paint(p, area, now);
}

} // namespace

IntroEffectsPagePick::IntroEffectsPagePick(ScreenEffect effect, const QString& title, QWidget* parent)
    : QAbstractButton(parent), effect_(effect)
{
    // A static initialiser runs once, so the first pick installs the factory for all. It comes
    // before the text and name are set, since those may already make Qt ask for the accessible
    // interface.
    static const bool installed = [] {
        QAccessible::installFactory(pickAccessible);
        return true;
    }();
    (void)installed;
    setText(title);
    setAccessibleName(title);
    setFont(TextStyles::font(TextStyles::Style::body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void IntroEffectsPagePick::setChosen(bool chosen)
{
    if (chosen_ == chosen)
        return;
    // The new value is stored before the event goes out: the event names only which state changed,
    // and its value is read through PickAccessible::state(). The early return above spares
    // unchanged tiles an event on each refresh.
    chosen_ = chosen;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

void IntroEffectsPagePick::setStill(bool still)
{
    still_ = still;
    update();
}

void IntroEffectsPagePick::setColours(const IntroColours& colours)
{
    colours_ = colours;
    update();
}

QImage IntroEffectsPagePick::tilePicture(ScreenEffect effect, qreal devicePixelRatio)
{
    // Ten small pictures per ratio: kept for the life of the program.
    static QHash<QString, QImage> pictures;
    // The ratio is part of the key, so screens of different density get a picture each; at a ratio
    // of 1.5 the key ends in "@1.5".
    const QString key = QStringLiteral("%1@%2")
                            .arg(QString::fromStdString(IntroEffectsGrid::pictureName(effect)))
                            .arg(devicePixelRatio);
    if (const auto found = pictures.constFind(key); found != pictures.constEnd())
        return *found;
    // Rounded up so that a part pixel is not cut off: at a ratio of 1.1, 83.6 by 52.8 becomes 84
    // by 53.
    const QSize pixels(int(std::ceil(kPictureWidth * devicePixelRatio)), int(std::ceil(kPictureHeight * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintPreview(p, effect, QRectF(0, 0, kPictureWidth, kPictureHeight), false);
    }
    ++drawnPictures;
    pictures.insert(key, image);
    return image;
}

int IntroEffectsPagePick::tilePicturesDrawn() { return drawnPictures; }

QSize IntroEffectsPagePick::sizeHint() const
{
    return {kPictureWidth + kLabelSpacing + fontMetrics().horizontalAdvance(text()), kPictureHeight};
}

// Narrower than sizeHint() by the gap and the title: a tight row keeps its picture whole and
// shortens the title.
QSize IntroEffectsPagePick::minimumSizeHint() const { return {kPictureWidth, kPictureHeight}; }

void IntroEffectsPagePick::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF picture(0, (height() - kPictureHeight) / 2.0, kPictureWidth, kPictureHeight);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(picture, kPictureRadius, kPictureRadius);
    p.setClipPath(clip);
    if (still_)
        paintPreview(p, effect_, picture, true);
    else
        p.drawImage(picture, tilePicture(effect_, devicePixelRatioF()));
    // Drops the rounded clip, which would otherwise hide the title beside the picture.
    p.restore();
    p.setPen(colours_.headline());
    // The title starts at 76 + 12 = 88; in a row 200 wide it gets 112 pixels, and a longer one
    // ends in an ellipsis.
    const QRect label(int(picture.right()) + kLabelSpacing, 0, width() - kPictureWidth - kLabelSpacing, height());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

} // namespace quillet
