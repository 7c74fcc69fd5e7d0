/*
 * Draws the card for the after-focus note and ties its field to a Breadcrumb, which holds the real
 * text and the keyboard decision. Typing goes from the field into the note; the note's changed()
 * signal comes back through noteChanged(), which refreshes the field, the Save pill and the focus.
 * Saving and skipping leave as AppCommands through perform_, so the card never ends the ask
 * itself. Painting and child placement both read frames(), which keeps the painted texts and field
 * ground in line with the child widgets.
 */
#include "notch/breadcrumb_ask_view.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "notch/breadcrumb.h"
#include "notch/text_styles.h"
#include "timer/duration_text.h"
#include "timer/localized_format.h"

namespace quillet {
namespace {

// Keys of this card's texts, so that lupdate sees them.
[[maybe_unused]] constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("Localizable", "What were you working on?"),
    QT_TRANSLATE_NOOP("Localizable", "This will help you get back into your work quickly after the break."),
    QT_TRANSLATE_NOOP("Localizable", "A few words to pick up from"),
    QT_TRANSLATE_NOOP("Localizable",
        "This will help you get back into your work quickly after the break. Return saves and starts the break. "
        "Escape skips."),
    QT_TRANSLATE_NOOP("Localizable", "Round %lld done"),
    QT_TRANSLATE_NOOP("Localizable", "Short break"),
    QT_TRANSLATE_NOOP("Localizable", "Long break"),
    QT_TRANSLATE_NOOP("Localizable", "Skip"),
    QT_TRANSLATE_NOOP("Localizable", "Save"),
};

// The key arrives here as a variable, so lupdate can't collect it from these calls. A new text
// must also be listed in kTexts, under the same "Localizable" context; without a translation Qt
// returns the key itself.
QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

const QString kSeparator = QStringLiteral(" \u00B7 ");

// X11 has no system accent colour beyond the style's palette, so the
// primary pill and the field's selection use one fixed blue.
const QColor kAccent(10, 132, 255);

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)); }
const QColor kSecondary = white(0.55);

QColor toQColor(TimerDisplay::Color c)
{
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue));
}

QFont headerFont() { return TextStyles::font(TextStyles::Style::callout, QFont::Medium); }
QFont titleFont() { return TextStyles::font(TextStyles::Style::title2, QFont::DemiBold); }
QFont subtitleFont() { return TextStyles::font(TextStyles::Style::callout); }
QFont pillFont() { return TextStyles::font(TextStyles::Style::body, QFont::DemiBold); }

// Rounded up to whole pixels, so that contentHeight() and frames() add up the same row heights.
double lineHeight(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

// A curve that starts at full speed and slows into its end. The segment takes two control points
// and an end point; the start at (0, 0) is implied, and the end must be (1, 1) for an easing
// curve.
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// The Skip and Save pills: a capsule that takes the clicks, drawn fainter
// when disabled, shrinking a little and darkening while pressed.
class PillButton final : public QAbstractButton {
public:
    static constexpr double kHeight = 30;
    static constexpr double kPadding = 16;
    static constexpr double kPressedScale = 0.96;
    static constexpr double kPressedBrightness = -0.06;
    static constexpr double kDisabledOpacity = 0.4;

    PillButton(const QString& title, bool primary, QWidget* parent) : QAbstractButton(parent), primary_(primary)
    {
        setText(title);
        setAccessibleName(title);
        // A click on a pill must not pull the focus out of the field, because the note decides who
        // has the keyboard.
        setFocusPolicy(Qt::NoFocus);
        press_ = new QVariantAnimation(this);
        press_->setDuration(120);
        press_->setEasingCurve(easeOut());
        connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            amount_ = v.toDouble();
            update();
        });
        // Runs on both press and release and takes its target from isDown(). It starts from the
        // present amount_, so a release halfway through the press, at 0.5 say, eases back from 0.5
        // instead of jumping to 1 first.
        const auto follow = [this] {
            press_->stop();
            press_->setStartValue(amount_);
            press_->setEndValue(isDown() ? 1.0 : 0.0);
            press_->start();
        };
        connect(this, &QAbstractButton::pressed, this, follow);
        connect(this, &QAbstractButton::released, this, follow);
    }

    void setDisplayOptions(const DisplayOptions& options)
    {
        options_ = options;
        update();
    }

    // The width is rounded up, so a pill of this size has room for its whole title and
    // paintEvent() does not need to elide it.
    QSize sizeHint() const override
    {
        const double w = QFontMetricsF(pillFont()).horizontalAdvance(text()) + 2 * kPadding;
        return {static_cast<int>(std::ceil(w)), static_cast<int>(kHeight)};
    }

protected:
    // Limits clicks to the painted shape: the corners of the rectangle outside the round ends
    // don't press the pill.
    bool hitButton(const QPoint& pos) const override { return capsule(rect()).contains(pos); }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            update();
        QAbstractButton::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
        // amount_ runs from 0 (at rest) to 1 (pressed). Fully pressed this gives 1 + (0.96 - 1) *
        // 1 = 0.96, and halfway 0.98. With reduced motion the factor stays 1, so the pill keeps
        // its size and only darkens.
        const double scale = 1.0 + ((options_.reduceMotion ? 1.0 : kPressedScale) - 1.0) * amount_;
        const QPointF centre = QRectF(rect()).center();
        // Moves the origin to the centre for the scaling and back again; otherwise the pill would
        // shrink towards its top left corner.
        p.translate(centre);
        p.scale(scale, scale);
        p.translate(-centre);
        const double shift = kPressedBrightness * amount_;
        p.fillPath(capsule(rect()), darken(primary_ ? kAccent : white(0.1), shift));
        p.setFont(pillFont());
        p.setPen(darken(Qt::white, shift));
        const QRectF label = QRectF(rect()).adjusted(kPadding, 0, -kPadding, 0);
        p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
            QFontMetricsF(pillFont()).elidedText(text(), Qt::ElideRight, label.width()));
    }

private:
    static QPainterPath capsule(const QRect& r)
    {
        QPainterPath path;
        const double radius = r.height() / 2.0;
        path.addRoundedRect(QRectF(r), radius, radius);
        return path;
    }
    // Adds the shift to red, green and blue and leaves alpha alone, so the translucent Skip pill
    // stays as translucent as before. The clamp matters for dark channels: the accent's red is 10
    // / 255, about 0.04, and a shift of -0.06 would take it below zero.
    static QColor darken(const QColor& c, double shift)
    {
        const auto f = [shift](float v) { return static_cast<float>(std::clamp(v + shift, 0.0, 1.0)); };
        return QColor::fromRgbF(f(c.redF()), f(c.greenF()), f(c.blueF()), c.alphaF());
    }

    bool primary_;
    DisplayOptions options_;
    QVariantAnimation* press_ = nullptr;
    double amount_ = 0;
};

} // namespace

// The breadcrumb is kept by reference and must outlive this view, while the round is copied. The
// children have to exist before placeChildren() runs at the end, since it uses them without null
// checks.
BreadcrumbAskView::BreadcrumbAskView(Breadcrumb& breadcrumb, const SessionRecord& round, const FocusEngine& engine,
    const TimerDisplay& display, double side, Perform perform, QWidget* parent)
    : QWidget(parent), breadcrumb_(breadcrumb), round_(round), nextBreak_(nextBreakText(engine, display)),
      side_(side), perform_(std::move(perform))
{
    // Paints nothing: it lies over the painted header row only to give the screen reader an
    // element with a name, and lets mouse events through.
    header_ = new QWidget(this);
    header_->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameHeader();

    field_ = new QLineEdit(this);
    field_->setFrame(false);
    field_->setFont(TextStyles::font(TextStyles::Style::body));
    field_->setPlaceholderText(localized("A few words to pick up from"));
    field_->setAccessibleName(localized("What were you working on?"));
    field_->setAccessibleDescription(localized("This will help you get back into your work quickly after the break. "
                                        "Return saves and starts the break. Escape skips."));
    // Only the note decides when the field takes the keyboard (and a click):
    // without Tab focus, activating the island's window does not focus it.
    field_->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, white(0.35));
    palette.setColor(QPalette::Highlight, kAccent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    field_->setPalette(palette);
    field_->setAutoFillBackground(false);
    // Puts back text the note already holds. QLineEdit emits textEdited only for edits by the
    // user, so neither this call nor the one in noteChanged() is sent back to the note as typing.
    field_->setText(breadcrumb_.text());
    field_->installEventFilter(this);

    auto* skip = new PillButton(localized("Skip"), false, this);
    auto* save = new PillButton(localized("Save"), true, this);
    skip_ = skip;
    save_ = save;

    // Each keystroke goes to the note at once: typing there counts as activity.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { breadcrumb_.setText(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { send(AppCommand::Kind::saveBreadcrumb); });
    connect(skip_, &QAbstractButton::clicked, this, [this] { send(AppCommand::Kind::skipBreadcrumb); });
    connect(save_, &QAbstractButton::clicked, this, [this] { send(AppCommand::Kind::saveBreadcrumb); });
    connect(&breadcrumb_, &Breadcrumb::changed, this, &BreadcrumbAskView::noteChanged);

    // Only recorded here, not acted on; showEvent() reads it again and gives the field its focus.
    keyboard_ = breadcrumb_.hasKeyboard();
    // Save is offered only when the text survives normalizing, so a field with nothing but spaces
    // leaves it disabled. noteChanged() repeats this after every change.
    save_->setEnabled(Breadcrumb::normalizeNote(breadcrumb_.text()).has_value());
    placeChildren();
}

// Once a break runs, the display's own label and time are used, so the text counts down with it.
// Before that, the coming break is worked out from the plan.
QString BreadcrumbAskView::nextBreakText(const FocusEngine& engine, const TimerDisplay& display)
{
    if (isBreak(engine.phase()))
        return display.label + kSeparator + display.time;
    const FocusPlan& plan = engine.plan();
    // The last round of a set leads to the long break. With roundsPerLongBreak at 4, rounds 1 to 3
    // give the short one, and round 4 fails the comparison and gives the long one.
    const bool shortBreak = engine.round() < plan.roundsPerLongBreak;
    const Duration length = shortBreak ? plan.shortBreakLength() : plan.longBreakLength();
    return localized(shortBreak ? "Short break" : "Long break") + kSeparator
        + minutesSecondsText(roundedSeconds(length, SecondsRounding::up));
}

QString BreadcrumbAskView::roundText() const
{
    return fillPlaceholders(localized("Round %lld done"), {localizedNumber(round_.round)});
}

// Can be called on every tick: while the text stays the same it returns early, with no repaint and
// no new accessible name. Before the break the text depends only on the plan and the round, so it
// rarely changes.
void BreadcrumbAskView::setTimer(const FocusEngine& engine, const TimerDisplay& display)
{
    const QString text = nextBreakText(engine, display);
    if (text == nextBreak_)
        return;
    nextBreak_ = text;
    nameHeader();
    update();
}

void BreadcrumbAskView::setRound(const SessionRecord& round)
{
    round_ = round;
    nameHeader();
    update();
}

// The painted header is invisible to a screen reader, so this name has to carry both of its sides.
// Call it after every change to nextBreak_ or round_, or the spoken header falls behind the
// painted one.
void BreadcrumbAskView::nameHeader() { header_->setAccessibleName(nextBreak_ + QStringLiteral(", ") + roundText()); }

void BreadcrumbAskView::setSide(double side)
{
    side_ = side;
    placeChildren();
    update();
}

// The casts hold because the constructor makes both buttons as PillButton. The members have the
// base type since PillButton is local to this file.
void BreadcrumbAskView::setDisplayOptions(const DisplayOptions& options)
{
    static_cast<PillButton*>(skip_)->setDisplayOptions(options);
    static_cast<PillButton*>(save_)->setDisplayOptions(options);
}

// Answers every change of the note, including those caused by typing in this field.
void BreadcrumbAskView::noteChanged()
{
    // After a keystroke the two texts normally match already. Setting the text anyway would send
    // the cursor to the end and clear the undo history, so a user editing mid-line would lose
    // their place.
    if (field_->text() != breadcrumb_.text())
        field_->setText(breadcrumb_.text());
    save_->setEnabled(Breadcrumb::normalizeNote(breadcrumb_.text()).has_value());
    // Acts only when the note's decision flips. Changes that concern just the text leave the
    // present focus alone.
    if (breadcrumb_.hasKeyboard() != keyboard_) {
        keyboard_ = breadcrumb_.hasKeyboard();
        followKeyboard(keyboard_);
    }
}

void BreadcrumbAskView::followKeyboard(bool hasKeyboard)
{
    if (hasKeyboard)
        field_->setFocus(Qt::OtherFocusReason);
    else
        field_->clearFocus();
}

void BreadcrumbAskView::send(AppCommand::Kind kind)
{
    if (perform_)
        perform_(AppCommand::plain(kind));
}

// The height from the header's top to the pills' bottom, without the outer padding. The fixed
// parts make 12 + 2 + 12 + 36 + 12 + 30 = 104, plus three text lines. Its rows and gaps must match
// those in frames(), or the card is no longer centred.
double BreadcrumbAskView::contentHeight() const
{
    return lineHeight(headerFont()) + kSpacing + lineHeight(titleFont()) + kTitleSpacing + lineHeight(subtitleFont())
        + kSpacing + kFieldHeight + kSpacing + PillButton::kHeight;
}

// Stacks the rows from top to bottom, all with the same left edge and width. A side wider than
// half the view gives a width of 0, not a negative one.
BreadcrumbAskView::Frames BreadcrumbAskView::frames() const
{
    const double left = side_;
    const double width = std::max(0.0, this->width() - 2 * side_);
    const double padded = kTopPadding + contentHeight() + kBottomPadding;
    // Centres the padded content. If it needs 200 and the view is 240 high, 20 is left above and
    // the header starts at 20 + 12 = 32. In a view that is too low the offset stops at 0, so the
    // top stays visible and the bottom is cut off.
    double y = std::max(0.0, (height() - padded) / 2) + kTopPadding;
    Frames f;
    const auto take = [&](double h) {
        QRectF r(left, y, width, h);
        y += h;
        return r;
    };
    f.header = take(lineHeight(headerFont()));
    y += kSpacing;
    f.title = take(lineHeight(titleFont()));
    y += kTitleSpacing;
    f.subtitle = take(lineHeight(subtitleFont()));
    y += kSpacing;
    f.field = take(kFieldHeight);
    y += kSpacing;
    f.buttons = take(PillButton::kHeight);
    return f;
}

// Has to run again whenever the size or side_ changes. The field is set in by kFieldPadding at
// both ends, because its rounded ground is painted by this view across the full row.
void BreadcrumbAskView::placeChildren()
{
    const Frames f = frames();
    header_->setGeometry(f.header.toRect());
    field_->setGeometry(f.field.adjusted(kFieldPadding, 0, -kFieldPadding, 0).toRect());
    const QSize saveSize = save_->sizeHint();
    const QSize skipSize = skip_->sizeHint();
    const double right = f.buttons.right();
    // The pills are placed from the right edge inwards. With the edge at 476, a Save 70 wide
    // starts at 406, and a Skip 60 wide covers 338 to 398, 8 short of it.
    const QRectF save(right - saveSize.width(), f.buttons.top(), saveSize.width(), PillButton::kHeight);
    const QRectF skip(save.left() - kButtonSpacing - skipSize.width(), f.buttons.top(), skipSize.width(),
        PillButton::kHeight);
    save_->setGeometry(save.toRect());
    skip_->setGeometry(skip.toRect());
}

QSize BreadcrumbAskView::sizeHint() const
{
    const double h = kTopPadding + contentHeight() + kBottomPadding;
    return {500, static_cast<int>(std::ceil(h))};
}

void BreadcrumbAskView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void BreadcrumbAskView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The constructor may have recorded that the note has the keyboard already; noteChanged()
    // would then see no flip and never focus the field, so the first show does it. Later shows
    // leave the focus as it is.
    if (!shownOnce_) {
        shownOnce_ = true;
        keyboard_ = breadcrumb_.hasKeyboard();
        followKeyboard(keyboard_);
    }
}

bool BreadcrumbAskView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        const bool press = event->type() == QEvent::KeyPress;
        // Claim Escape before any window shortcut can take it.
        if ((press || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Qt offers the key as a ShortcutOverride first; accepting that makes it arrive as an
            // ordinary KeyPress instead of firing a shortcut. Only the KeyPress sends the command,
            // so the pair doesn't skip twice.
            event->accept();
            if (press)
                send(AppCommand::Kind::skipBreadcrumb);
            // True stops the key press here, before the line edit sees it. The override event goes
            // on as usual, already accepted.
            return press;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BreadcrumbAskView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const Frames f = frames();

    // Header: the coming break on the left, the round on the right, on one line.
    const QFont header = headerFont();
    const QFontMetricsF headerMetrics(header);
    p.setFont(header);
    const QString round = roundText();
    // The round gets its space first and the break text takes what is left. In a header 452 wide
    // with a round text of 100, the left side has 452 - 100 - 12 = 340 before it is elided.
    const double roundWidth = std::min(headerMetrics.horizontalAdvance(round), f.header.width());
    p.setPen(kSecondary);
    p.drawText(f.header, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
        headerMetrics.elidedText(round, Qt::ElideRight, f.header.width()));
    p.setPen(toQColor(TimerDisplay::color(TimerDisplay::Tone::rest)));
    const double leftWidth = std::max(0.0, f.header.width() - roundWidth - kSpacing);
    p.drawText(QRectF(f.header.left(), f.header.top(), leftWidth, f.header.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        headerMetrics.elidedText(nextBreak_, Qt::ElideRight, leftWidth));

    const QFont title = titleFont();
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(f.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(title).elidedText(localized("What were you working on?"), Qt::ElideRight, f.title.width()));
    const QFont subtitle = subtitleFont();
    p.setFont(subtitle);
    p.setPen(kSecondary);
    p.drawText(f.subtitle, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(subtitle).elidedText(
            localized("This will help you get back into your work quickly after the break."), Qt::ElideRight,
            f.subtitle.width()));

    // The field's ground, edged inside with a hairline.
    QPainterPath ground;
    // The field is frameless with a transparent base, so this shape shows through as its
    // background.
    ground.addRoundedRect(f.field, kFieldRadius, kFieldRadius);
    p.fillPath(ground, white(0.09));
    QPainterPath edge;
    // A stroke is centred on its path. Moving the path in by 0.25, half the pen's 0.5, keeps the
    // whole line inside the ground, and the radius shrinks by as much so that the corners stay
    // parallel.
    const QRectF inner = f.field.adjusted(0.25, 0.25, -0.25, -0.25);
    edge.addRoundedRect(inner, kFieldRadius - 0.25, kFieldRadius - 0.25);
    p.strokePath(edge, QPen(white(0.16), 0.5));
}

} // namespace quillet
