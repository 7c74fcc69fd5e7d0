/*
 * Shows a picker's current option as one clickable row, with title and detail as labels and a
 * painted capsule at the right holding thumbnail, option title and chevron. Changes in the
 * preferences, display options or screen recording access run refresh, which reads the option
 * anew, passes it to the thumbnail and reserves room for the capsule in the layout's right margin.
 * The capsule's width follows value_ and the font, so both must be set before that margin is
 * worked out. A click hands the picker to the callback.
 */
#include "settings/effect_choice_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "effects/screen_recording_access.h"
#include "notch/symbol_painter.h"
#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "settings/effect_picker_page.h"
#include "settings/pane_section.h"
#include "settings/picture_button_accessible.h"
#include "settings/row_thumbnail.h"
#include "settings/settings_context.h"
#include "settings/settings_notifier.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

// Padding inside the capsule: leading, trailing, above and below.
constexpr double kLead = 4;
constexpr double kTrail = 8;
constexpr double kAbove = 4;
constexpr double kChevron = 10;
// A longer option title is cut.
constexpr double kMostTitle = 180;

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

EffectOption chosenNow(const SettingsContext& context, EffectPicker picker)
{
    // A row without preferences still has an option to show.
    if (!context.preferences)
        return picker == EffectPicker::screenEffect ? EffectOption::random() : EffectOption::line(OutlineLook::sapphire);
    return chosenOption(picker, EffectPickerPage::choices(*context.preferences));
}

} // namespace

EffectChoiceRow::EffectChoiceRow(SettingsContext& context, EffectPicker picker, const QString& title,
    std::function<void(EffectPicker)> openPicker, QWidget* parent)
    : QAbstractButton(parent)
    , context_(context)
    , picker_(picker)
{
    PictureButtonAccessible::install();
    // This text is not painted, as paintEvent is overridden and draws only the capsule; the label
    // below shows the title.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(SettingsTexts::localized("Opens the choices"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the row when the pointer enters or leaves, which the capsule's hover shade depends
    // on.
    setAttribute(Qt::WA_Hover);
    // Also the font in which capsuleWidth measures the option's title and paintEvent draws it.
    setFont(TextStyles::font(TextStyles::Style::body));
    auto* layout = new QHBoxLayout(this);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setTextFormat(Qt::PlainText);
    words->addWidget(title_);
    detail_ = PaneSection::note({}, this);
    detail_->hide();
    words->addWidget(detail_);
    layout->addLayout(words, 1);
    // The labels let the mouse through, so a press on the words reaches the row.
    for (QLabel* label : {title_, detail_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Has to exist before refresh runs below, which uses it without a test.
    thumbnail_ = std::make_unique<RowThumbnail>(this, chosenNow(context_, picker_), picker_, context_.schedule);
    if (openPicker)
        connect(this, &QAbstractButton::clicked, this, [this, open = std::move(openPicker)] { open(picker_); });
    // Each source may be null; the row then just doesn't follow that kind of change.
    if (context_.preferences)
        connect(context_.preferences, &Preferences::changed, this, &EffectChoiceRow::refresh);
    if (context_.notifier)
        connect(context_.notifier, &SettingsNotifier::displayOptionsChanged, this, &EffectChoiceRow::refresh);
    if (context_.screenRecording)
        connect(context_.screenRecording, &ScreenRecordingAccess::changed, this, &EffectChoiceRow::refresh);
    refresh();
}

// Defined here, where RowThumbnail is a complete type, as deleting it through the unique_ptr
// requires.
EffectChoiceRow::~EffectChoiceRow() = default;

void EffectChoiceRow::setDetail(const QString& detail)
{
    detail_->setText(detail);
    // A hidden label takes no room in the layout, so an empty detail leaves the title alone in the
    // row.
    detail_->setVisible(!detail.isEmpty());
    updateGeometry();
}

QString EffectChoiceRow::detail() const { return detail_->text(); }
QString EffectChoiceRow::value() const { return value_; }

void EffectChoiceRow::setLive(bool live) { thumbnail_->setLive(live); }

void EffectChoiceRow::setCornerRadius(double radius)
{
    // Rounds the thumbnail; the capsule keeps its own kCapsuleRadius.
    radius_ = radius;
    update();
}

void EffectChoiceRow::refresh()
{
    const EffectOption shown = chosenNow(context_, picker_);
    thumbnail_->setOption(shown);
    // An unset displayOptions is not called and counts as no reduced motion.
    thumbnail_->setReduceMotion(context_.displayOptions && context_.displayOptions().reduceMotion);
    thumbnail_->setScreenRecording(
        context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed);
    value_ = SettingsTexts::localized(shown.title());
    setProperty(PictureButtonAccessible::kValue, value_);
    // The words keep clear of the capsule, whose width follows the title.
    layout()->setContentsMargins(0, 0, int(std::ceil(capsuleWidth())) + 12, 0);
    // A longer or shorter option title changes the margin and so the size hint, which the
    // surrounding layout has to ask for again.
    updateGeometry();
    update();
}

// Adds the parts from left to right, with a title counted as at most kMostTitle. paintEvent steps
// through the same parts, so a change here needs one there.
double EffectChoiceRow::capsuleWidth() const
{
    const QFontMetricsF metrics(font());
    const double title = std::min(metrics.horizontalAdvance(value_), kMostTitle);
    return kLead + RowThumbnail::kSize.width() + kGap + title + kGap + kChevron + kTrail;
}

QRectF EffectChoiceRow::capsuleRect() const
{
    const double w = capsuleWidth();
    const double h = RowThumbnail::kSize.height() + 2 * kAbove;
    // Flush with the right edge and centred in height.
    return {width() - w, (height() - h) / 2, w, h};
}

QRectF EffectChoiceRow::thumbnailRect() const
{
    const QRectF capsule = capsuleRect();
    return {capsule.left() + kLead, capsule.top() + kAbove, RowThumbnail::kSize.width(), RowThumbnail::kSize.height()};
}

QSize EffectChoiceRow::sizeHint() const
{
    // The layout's hint includes the right margin from refresh, so this width covers the words and
    // the capsule.
    const QSize words = layout() ? layout()->sizeHint() : QSize();
    return {words.width(), std::max({words.height(), kMinHeight, int(std::ceil(capsuleRect().height()))})};
}

QSize EffectChoiceRow::minimumSizeHint() const
{
    const QSize words = layout() ? layout()->minimumSize() : QSize();
    return {words.width(), std::max(words.height(), kMinHeight)};
}

void EffectChoiceRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The capsule is placed from the right edge, so a new size moves it.
    update();
}

void EffectChoiceRow::keyPressEvent(QKeyEvent* event)
{
    // click() sends the same signal as the mouse. Other keys go to the base class, which handles
    // Space.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

void EffectChoiceRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const QRectF capsule = capsuleRect();
    QPainterPath fill;
    fill.addRoundedRect(capsule, kCapsuleRadius, kCapsuleRadius);
    // Pressed wins over hovered, and hovered over the resting shade.
    painter.fillPath(fill, withAlpha(ink, isDown() ? 0.14 : underMouse() ? 0.1 : 0.06));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(fill);
    }

    const QRectF thumb = thumbnailRect();
    QPainterPath corner;
    corner.addRoundedRect(thumb, radius_, radius_);
    // The rounded clip is for the thumbnail alone; restoring it keeps the outline and the title
    // from being cut.
    painter.save();
    painter.setClipPath(corner);
    thumbnail_->paint(painter, thumb);
    painter.restore();
    QPainterPath inner;
    // The inset is half the 1 px pen, and the radius shrinks with it to stay parallel to the
    // corner: 5 becomes 4.5, and 0 stays 0.
    inner.addRoundedRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5), std::max(radius_ - 0.5, 0.0), std::max(radius_ - 0.5, 0.0));
    painter.setPen(QPen(withAlpha(ink, 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner);

    const QFontMetricsF metrics(font());
    const double titleWidth = std::min(metrics.horizontalAdvance(value_), kMostTitle);
    // The extra pixel keeps a title that just fits from being elided through rounding. The
    // chevron's - 1 takes it back, so the chevron ends kTrail before the capsule's edge, as
    // capsuleWidth counts it.
    const QRectF titleBox(thumb.right() + kGap, capsule.top(), titleWidth + 1, capsule.height());
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(value_, Qt::ElideRight, titleWidth + 1));
    const QRectF chevron(titleBox.right() + kGap - 1, capsule.center().y() - kChevron / 2, kChevron, kChevron);
    SymbolPainter::paint(painter, "chevron.forward", chevron, withAlpha(ink, 0.3));
}

} // namespace quillet
