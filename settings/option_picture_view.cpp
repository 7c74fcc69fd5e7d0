/*
 * Paints one option's picture, supplied by OptionPictureHost, with rounded corners and an optional
 * black margin, border and dimming. The setters for the look store a value and ask for a repaint,
 * and paintEvent works out the shapes from the stored values. follow passes the surroundings on to
 * the host, once at construction and again on each notice of a change.
 */
#include "settings/option_picture_view.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "effects/screen_recording_access.h"
#include "previews/option_picture_host.h"
#include "settings/picture_button_accessible.h"
#include "settings/settings_context.h"
#include "settings/settings_notifier.h"

namespace quillet {

OptionPictureView::OptionPictureView(SettingsContext& context, EffectOption option, EffectPicker picker, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , host_(new OptionPictureHost(this, std::move(option), picker, context.schedule))
{
    PictureButtonAccessible::install();
    if (context_.notifier)
        connect(context_.notifier, &SettingsNotifier::displayOptionsChanged, this, &OptionPictureView::follow);
    if (context_.screenRecording)
        connect(context_.screenRecording, &ScreenRecordingAccess::changed, this, &OptionPictureView::follow);
    follow();
}

// Without display options motion is not reduced, and without a recording service the permission
// counts as allowed.
void OptionPictureView::follow()
{
    host_->setReduceMotion(context_.displayOptions && context_.displayOptions().reduceMotion);
    host_->setScreenRecording(
        context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed);
}

void OptionPictureView::setOption(const EffectOption& option) { host_->setOption(option); }
void OptionPictureView::setLive(bool live) { host_->setLive(live); }

void OptionPictureView::setCornerRadius(double radius)
{
    radius_ = radius;
    update();
}

void OptionPictureView::setInset(double inset)
{
    inset_ = inset;
    update();
}

void OptionPictureView::setBorder(const QColor& border)
{
    border_ = border;
    update();
}

void OptionPictureView::setDimmed(bool dimmed)
{
    dimmed_ = dimmed;
    update();
}

// A view of 200 by 120 with an inset of 4 gives a picture of 192 by 112 at (4, 4).
QRectF OptionPictureView::pictureRect() const { return QRectF(rect()).adjusted(inset_, inset_, -inset_, -inset_); }

void OptionPictureView::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Dimmed, the whole is drawn apart and laid down at half opacity: an
    // opacity on each shape would show the shapes below through each other.
    QImage layer;
    QPainter onWidget(this);
    QPainter onLayer;
    if (dimmed_) {
        const qreal dpr = devicePixelRatioF();
        // Sized in device pixels to stay sharp: 200 by 120 at a ratio of 1.5 makes 300 by 180. The
        // ratio set next lets the same widget coordinates serve both painters.
        layer = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        onLayer.begin(&layer);
    }
    QPainter& painter = dimmed_ ? onLayer : onWidget;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), radius_, radius_);
    if (inset_ > 0)
        painter.fillPath(outer, Qt::black);
    const QRectF picture = pictureRect();
    // Taking the inset off the radius keeps both curves concentric: 12 with an inset of 4 gives 8.
    // A wide inset stops at 2, so the corners stay slightly round.
    const double r = inset_ > 0 ? std::max(radius_ - inset_, 2.0) : radius_;
    QPainterPath shape;
    shape.addRoundedRect(picture, r, r);
    // The clip must end with the picture, or it would also cut the border drawn afterwards.
    painter.save();
    painter.setClipPath(shape);
    host_->paint(painter, picture);
    painter.restore();
    if (border_.isValid()) {
        QPainterPath edge;
        // A pen of width 1 straddles its path, so moving the path in by half keeps the whole line
        // inside the widget.
        edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
        painter.setPen(QPen(border_, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(edge);
    }
    if (dimmed_) {
        onLayer.end();
        onWidget.setOpacity(0.5);
        onWidget.drawImage(QPointF(0, 0), layer);
    }
}

} // namespace quillet
