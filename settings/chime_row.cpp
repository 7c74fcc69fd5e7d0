/*
 * Builds a row with two click targets: the row chooses its sound and previews it, the round button
 * previews or stops it without choosing. Button and track are child widgets placed by hand, and
 * the name, summary and length are painted around them. minimumSizeHint, textRect, resizeEvent and
 * paintEvent work from the same paddings and have to change together, or text runs under the
 * children. Playing changes reach follow, which updates the button; selection and divider are
 * fixed at construction, so a new choice needs a new row.
 */
#include "settings/chime_row.h"

#include <QPainter>
#include <QPainterPath>

#include "notch/text_styles.h"
#include "settings/card_section.h"
#include "settings/chime_round_button.h"
#include "settings/chime_texts.h"
#include "settings/chime_track_view.h"
#include "settings/live_chime_track.h"
#include "settings/pane_symbols.h"
#include "settings/settings_texts.h"
#include "signals/chime.h"
#include "signals/chime_length_text.h"

namespace quillet {
namespace {

constexpr int kPadV = 9;
constexpr int kPadH = 10;
constexpr int kSpacing = 12;
// Width of the column at the right edge where the length is painted, right-aligned so that stacked
// rows line up.
constexpr int kLengthBox = 38;
constexpr int kTrackHeight = 32;

} // namespace

ChimeRow::ChimeRow(const ChimeSound& sound, bool selected, bool dividerAbove, double trackWidth, Chime* chime,
    FocusClockPtr clock, Perform perform, QWidget* parent)
    : QAbstractButton(parent)
    , sound_(sound)
    , selected_(selected)
    , divider_(dividerAbove)
    , trackWidth_(trackWidth)
    , chime_(chime)
    , perform_(perform)
{
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(sound.name) + QStringLiteral(", ")
        + SettingsTexts::localized(title(sound.group)) + QStringLiteral(", ") + lengthText(sound));
    setAccessibleDescription(SettingsTexts::localized("Uses it and plays it"));
    const std::string id = sound.id;
    button_ = new ChimeRoundButton(ChimeRoundButton::Size::row, this);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (!perform_)
            return;
        // The state is asked at the moment of the click, and a preview leaves the chosen sound as
        // it was.
        perform_(showsStop() ? AppCommand::plain(AppCommand::Kind::stopChime) : AppCommand::previewChime(sound_.id));
    });
    if (chime_ && clock)
        track_ = new LiveChimeTrack(*chime_, std::move(clock), sound_, ChimeTrack::Size::row, this);
    else
        track_ = new ChimeTrackView(sound_, ChimeTrack::Size::row, this);
    // The row's content takes no clicks: they choose the sound.
    track_->setAttribute(Qt::WA_TransparentForMouseEvents);
    track_->resize(int(trackWidth_), kTrackHeight);
    if (chime_)
        connect(chime_, &Chime::playingChanged, this, &ChimeRow::follow);
    // Gives the button its first symbol and label, also when there is no chime to send changes.
    follow();
    // Choosing comes first, then the preview. The handler holds its own copies of `perform` and
    // the id, so it reads no member of the row between the two commands, the first of which can
    // lead to the page being rebuilt.
    connect(this, &QAbstractButton::clicked, this, [perform, id] {
        if (!perform)
            return;
        perform(AppCommand::chooseChime(id));
        perform(AppCommand::previewChime(id));
    });
}

bool ChimeRow::showsStop() const
{
    return chime_ && chime_->playing() && chime_->playing()->id == sound_.id;
}

void ChimeRow::follow()
{
    const bool playing = showsStop();
    button_->setPlaying(playing);
    button_->setLabel(playing ? SettingsTexts::localized("Stop")
                              : SettingsTexts::localized("Play ") + QString::fromStdString(sound_.name));
}

// The height fits one line of name, a 1 px gap and two lines of summary, but at least the track
// and the button. The width has three gaps: button to text, text to track, track to length. With a
// 120 px track it is 20 + 28 + 36 + 120 + 38 + 80 = 322, and textRect then leaves 130 - 50 = 80
// for the texts.
QSize ChimeRow::minimumSizeHint() const
{
    const QFontMetrics name(TextStyles::font(TextStyles::Style::callout, QFont::DemiBold));
    const QFontMetrics caption(TextStyles::font(TextStyles::Style::footnote));
    const int texts = name.height() + 1 + 2 * caption.height();
    const int inner = std::max({texts, kTrackHeight, button_->sizeHint().height()});
    return {kPadH * 2 + button_->sizeHint().width() + 3 * kSpacing + int(trackWidth_) + kLengthBox + 80,
        inner + 2 * kPadV};
}

QSize ChimeRow::sizeHint() const { return minimumSizeHint(); }

QRect ChimeRow::textRect() const
{
    const int left = kPadH + button_->width() + kSpacing;
    const int right = width() - kPadH - kLengthBox - kSpacing - int(trackWidth_) - kSpacing;
    // A row narrower than its hint gets an empty text box instead of a negative width.
    return QRect(left, kPadV, std::max(0, right - left), height() - 2 * kPadV);
}

void ChimeRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    button_->move(kPadH, (height() - button_->height()) / 2);
    // Counted from the right edge, like the right side of textRect, so extra width goes to the
    // texts while the track keeps its size.
    track_->setGeometry(width() - kPadH - kLengthBox - kSpacing - int(trackWidth_), (height() - kTrackHeight) / 2,
        int(trackWidth_), kTrackHeight);
}

void ChimeRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor primary = palette().color(QPalette::WindowText);
    // A selected row keeps this look while pressed, as the pressed shade is drawn only for the
    // others. The 0.75 inset is half the 1.5 pen, which keeps the outline inside the row.
    if (selected_) {
        QColor fill = accent;
        fill.setAlphaF(0.08);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(accent, 1.5));
        painter.drawPath(shape);
    } else if (isDown()) {
        QColor fill = primary;
        fill.setAlphaF(0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    if (divider_) {
        QColor line = primary;
        line.setAlphaF(0.08);
        // Starts at 50, where the texts begin (10 padding + 28 button + 12 gap), and ends 10 px
        // before the right edge.
        painter.fillRect(QRectF(50, 0, width() - 60, 1), line);
    }
    if (hasFocus()) {
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }

    const QRect texts = textRect();
    const QFont nameFont = TextStyles::font(TextStyles::Style::callout, QFont::DemiBold);
    const QFont caption = TextStyles::font(TextStyles::Style::footnote);
    const QFontMetrics nameMetrics(nameFont);
    painter.setFont(nameFont);
    painter.setPen(primary);
    // A selected row holds back 20 px of the name's width for the check mark: 6 of gap, 12 of
    // symbol and 2 to spare. The mark's place is then measured from the elided name, so it follows
    // the text as shown.
    const QString name = nameMetrics.elidedText(QString::fromStdString(sound_.name), Qt::ElideRight,
        std::max(0, texts.width() - (selected_ ? 20 : 0)));
    const QRect nameBox(texts.left(), texts.top(), texts.width(), nameMetrics.height());
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (selected_) {
        const int x = texts.left() + nameMetrics.horizontalAdvance(name) + 6;
        PaneSymbols::paint(painter, "checkmark.circle.fill", QRectF(x, nameBox.center().y() - 6, 12, 12), accent);
    }
    painter.setFont(caption);
    painter.setPen(CardSection::secondaryColor(palette()));
    // QRect::bottom() is the last row inside the box, so + 2 leaves the 1 px gap that
    // minimumSizeHint counts: a name from 9 to 28 puts the summary at 30.
    painter.drawText(QRect(texts.left(), nameBox.bottom() + 2, texts.width(), texts.bottom() - nameBox.bottom() - 1),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(sound_.summary));
    const QRect length(width() - kPadH - kLengthBox, 0, kLengthBox, height());
    painter.drawText(length, Qt::AlignRight | Qt::AlignVCenter, lengthText(sound_));
}

} // namespace quillet
