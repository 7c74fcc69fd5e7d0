/*
 * Draws the break timer, the quote or rounds under it and the Esc row, and turns a click on the
 * drawn key into the end callback. Model changes, countdown steps and the Esc fade lead to
 * refresh(), which builds a new snapshot, compares it with the last one drawn and repaints the
 * areas that differ. Painting works from that snapshot and from the layout for the present size,
 * and keeps shadowed text as pictures looked up by a string key. The round bars are a real child
 * widget; three more children only give the screen reader names and places.
 */
#include "cover/break_cover_words_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/break_cover_quote.h"
#include "cover/break_cover_esc_key.h"
#include "cover/break_cover_patch.h"
#include "cover/break_cover_shadow.h"
#include "notch/round_bars.h"
#include "notch/text_styles.h"
#include "timer/countdown_schedule.h"
#include "timer/system_calendar.h"

namespace quillet {

namespace {

using Shadow = BreakCoverWordsLayout::Shadow;
using Style = TextStyles::Style;

QString direct(const char* key) { return QCoreApplication::translate("Direct", key); }

// This name is the only mark by which accessibleFactory knows the key's element, which is
// otherwise a plain QWidget.
constexpr const char* kEndBreakElement = "breakCoverEndBreak";

// The drawn key as a button for the screen reader; pressing it ends the break
// like a click.
class EndBreakAccessible final : public QAccessibleWidget {
public:
    explicit EndBreakAccessible(QWidget* element) : QAccessibleWidget(element, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("destroyed()"));
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return;
        // Queued, so the end callback runs later from the event loop and not inside the screen
        // reader's call. The method is looked up by name at run time: renaming it means changing
        // this string too. By the time it runs the row may be gone, which endFromReader checks
        // again.
        if (auto* view = qobject_cast<BreakCoverWordsView*>(widget()->parentWidget()))
            QMetaObject::invokeMethod(view, "endFromReader", Qt::QueuedConnection);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// Qt asks this for objects all over the program. Null leaves the object to Qt's other factories
// and defaults, so only the key's element gets the special interface.
QAccessibleInterface* accessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->objectName() == QLatin1String(kEndBreakElement))
        return new EndBreakAccessible(widget);
    return nullptr;
}

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    // The curve starts at (0, 0) by itself, and QEasingCurve needs the last segment to end at (1,
    // 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// A picture of some words and their shadow, in device pixels.
struct Sprite {
    // Spells out what the picture depends on; paintEvent makes the picture again when the key it
    // builds differs from this one.
    QString key;
    QRectF rect; // where it is drawn
    QImage image;
};

// Room around drawn words for their blurred shadow.
double shadowPad(const Shadow& shadow)
{
    // Sigma is half the radius, so 1.5 radii are three sigmas, beyond which the blur is too faint
    // to see. The larger offset is added on all four sides: radius 10 with offset (0, 4) gives 15
    // + 4 + 1 = 20.
    return std::ceil(1.5 * shadow.radius) + std::max(std::abs(shadow.dx), std::abs(shadow.dy)) + 1;
}

// Draws `draw` (in widget coordinates) over `content` with a black shadow of
// the ink's own alpha, blurred with sigma = radius / 2.
Sprite makeSprite(QString key, const QRectF& content, const Shadow& shadow, double dpr,
    const std::function<void(QPainter&)>& draw)
{
    const double pad = shadowPad(shadow);
    Sprite sprite;
    sprite.key = std::move(key);
    // Grown outwards to whole units, so the picture is later drawn at a whole position: an edge at
    // -9.6 moves to -10 and one at 70.2 to 71.
    sprite.rect = QRectF(content.adjusted(-pad, -pad, pad, pad).toAlignedRect());
    // At 1.5 device pixels to the unit, a side of 81 units is 121.5 pixels and rounds to 122. The
    // lower bound of one pixel keeps the image from being null, on which no painter can open.
    const QSize pixels = (sprite.rect.size() * dpr).toSize().expandedTo(QSize(1, 1));

    QImage ink(pixels, QImage::Format_ARGB32_Premultiplied);
    ink.setDevicePixelRatio(dpr);
    ink.fill(Qt::transparent);
    {
        // The painter has a block of its own so that it has finished with the ink before the blur
        // reads it.
        QPainter painter(&ink);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Moves the sprite's corner to the image's origin, which lets `draw` use the same
        // coordinates as the rect methods.
        painter.translate(-sprite.rect.topLeft());
        draw(painter);
    }

    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    if (shadow.opacity > 0) {
        const QImage shade = BreakCoverShadow::of(ink, shadow.opacity, shadow.radius, dpr);
        painter.drawImage(QPointF(shadow.dx, shadow.dy), shade);
    }
    // The ink goes on after the shade, so the shadow never darkens the letters.
    painter.drawImage(QPointF(0, 0), ink);
    // Ended by hand, because the image must not be moved away while a painter is still open on it.
    painter.end();
    sprite.image = std::move(out);
    return sprite;
}

void drawSprite(QPainter& painter, const Sprite& sprite, double opacity)
{
    if (opacity <= 0 || sprite.image.isNull())
        return;
    // Set back to 1 below, because the same painter goes on to draw the other parts.
    painter.setOpacity(opacity);
    painter.drawImage(sprite.rect.topLeft(), sprite.image);
    painter.setOpacity(1);
}

// Digits of one width keep a counting clock from jittering.
bool digitsAreTabular(const QFontMetricsF& metrics)
{
    // Every other digit is held against the width of zero; a difference of up to 0.01 counts as
    // equal.
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char c = '1'; c <= '9'; ++c)
        if (std::abs(metrics.horizontalAdvance(QLatin1Char(c)) - zero) > 0.01)
            return false;
    return true;
}

double digitCell(const QFontMetricsF& metrics)
{
    double cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(c)));
    return cell;
}

// The countdown's width: every digit in a cell of the widest digit.
double clockWidth(const QFontMetricsF& metrics, const QString& text)
{
    // Must measure just as drawClock draws, since the timer's box is made from this width. With a
    // digit cell of 10 and a colon of 4, "4:59" and "5:00" are both 34 wide, so the text stays put
    // from one second to the next; "10:00" is 44.
    if (digitsAreTabular(metrics))
        return metrics.horizontalAdvance(text);
    const double cell = digitCell(metrics);
    double width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

void drawClock(QPainter& painter, const QFont& font, const QString& text, const QRectF& box)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    // drawText takes the baseline, not the top. The box is ascent plus descent high, so the
    // baseline lies one ascent below its top.
    const double baseline = box.top() + metrics.ascent();
    if (digitsAreTabular(metrics)) {
        painter.drawText(QPointF(box.left(), baseline), text);
        return;
    }
    const double cell = digitCell(metrics);
    double x = box.left();
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        const double width = c.isDigit() ? cell : advance;
        // A digit is centred in its cell: one 6 wide in a cell of 10 starts 2 further right. For
        // other characters width equals advance, so they do not shift.
        painter.drawText(QPointF(x + (width - advance) / 2, baseline), QString(c));
        x += width;
    }
}

QSizeF wrappedSize(const QFont& font, const QString& text, double maxWidth)
{
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(font);
    // The height is as good as unlimited, so only the width makes the text wrap. What comes back
    // is the size the wrapped lines take up, often narrower than `maxWidth`.
    return metrics.boundingRect(QRectF(0, 0, maxWidth, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text).size();
}

QRectF centredAt(double midX, double top, const QSizeF& size)
{
    return {midX - size.width() / 2, top, size.width(), size.height()};
}

// Six significant digits, in the same form in every locale, for the number parts of the sprite
// keys.
QString numbered(double value) { return QString::number(value, 'g', 6); }

} // namespace

struct BreakCoverWordsView::Sprites {
    // The layout they were made for.
    QSize size;
    bool lineBelow = false;
    Sprite timer;
    Sprite lower;
    Sprite esc;
};

// `words` is held by reference and must outlive the view. An empty `now` falls back to the system
// clock and a null `fonts` to the shared fonts.
BreakCoverWordsView::BreakCoverWordsView(
    BreakCoverWords& words, std::function<void()> onEnd, QWidget* parent, Now now, const BreakCoverFonts* fonts)
    : QWidget(parent),
      words_(words),
      onEnd_(std::move(onEnd)),
      now_(now ? std::move(now) : Now(SystemCalendar::now)),
      fonts_(fonts ? *fonts : BreakCoverFonts::shared()),
      sprites_(std::make_unique<Sprites>())
{
    // Runs once in the process, with the first view. It has to come before the elements are made
    // below: naming one may already make Qt ask for its interface, and without the factory the key
    // would get the default one.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;

    // The view fills no ground of its own, so the layers under it show between the words.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(false);

    const auto element = [this](const QString& name, const char* objectName = nullptr) {
        auto* w = new QWidget(this);
        // Named first: the screen reader's element is made on the first change.
        if (objectName)
            w->setObjectName(QLatin1String(objectName));
        // The mouse passes straight to the view, which tests for the key's shape itself.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setAccessibleName(name);
        return w;
    };
    timerElement_ = element(direct("Break time left"));
    quoteElement_ = element(QString());
    keyElement_ = element(direct("End break"), kEndBreakElement);

    countdown_ = new QTimer(this);
    // Each step arms the next from the clock, so a late step does not delay the ones after it, as
    // a repeating timer's drift would.
    countdown_->setSingleShot(true);
    // A coarse timer may be off by five per cent, about 50 ms on a wait of one second, which would
    // make the seconds look uneven.
    countdown_->setTimerType(Qt::PreciseTimer);
    connect(countdown_, &QTimer::timeout, this, &BreakCoverWordsView::countdownDue);

    escFade_ = new QVariantAnimation(this);
    connect(escFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        escShownFade_ = value.toDouble();
        refresh();
    });

    // The fade starts at its final value, so a row that is shown from the start does not fade in.
    escShown_ = words_.escapeShown();
    escShownFade_ = escShown_ ? 1 : 0;
    countedTo_ = words_.breakEndsAt();
    countedSeconds_ = words_.breakSeconds();
    timerText_ = words_.timerText(now_());
    connect(&words_, &BreakCoverWords::changed, this, &BreakCoverWordsView::wordsChanged);

    // The order matters: current() reads timerText_ and escShownFade_, set above, and relayout()
    // and syncBars() read drawn_.
    drawn_ = current();
    relayout();
    syncBars();
    armCountdown();
}

// Defined here, where Sprites is complete, because the unique_ptr has to be able to delete it.
BreakCoverWordsView::~BreakCoverWordsView() = default;

// Translated at each call and then put in capitals by the locale's own rules, so the translation
// itself can be in ordinary case.
QString BreakCoverWordsView::pressText() { return QLocale().toUpper(direct("Press")); }
QString BreakCoverWordsView::toEndBreakText() { return QLocale().toUpper(direct("to end break")); }

void BreakCoverWordsView::setWindowFade(double fade)
{
    fade = std::clamp(fade, 0.0, 1.0);
    if (fade == windowFade_)
        return;
    windowFade_ = fade;
    // The bars paint themselves and must be told of the fade; the other parts read windowFade_
    // when they are painted.
    applyBarsLook();
    update();
}

BreakCoverWordsLayout BreakCoverWordsView::layout() const { return lay(); }

const BreakCoverWordsLayout& BreakCoverWordsView::lay() const
{
    // A hidden widget hears of its size only when shown; the layout follows
    // the size it has now.
    if (layout_.width != width() || layout_.height != height() || layout_.lineBelow != drawn_.state.lineBelow)
        layout_ = BreakCoverWordsLayout::forScreen(width(), height(), drawn_.state.lineBelow);
    return layout_;
}

// Fonts.

QFont BreakCoverWordsView::timerFont() const { return fonts_.font(lay().timerFontSize, QFont::DemiBold); }
QFont BreakCoverWordsView::quoteFont() const { return fonts_.font(TextStyles::pointSize(Style::title), QFont::Normal); }
QFont BreakCoverWordsView::nameFont() const { return fonts_.font(TextStyles::pointSize(Style::title3), QFont::DemiBold); }

QFont BreakCoverWordsView::escWordsFont() const
{
    QFont font = fonts_.font(TextStyles::pointSize(Style::body), QFont::Medium);
    // Part of the font, so the widths measured for the row and the text drawn into it agree.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

// Places.

QRectF BreakCoverWordsView::timerRectFor(const QString& text) const
{
    const QFontMetricsF metrics(timerFont());
    const double w = clockWidth(metrics, text);
    const double h = metrics.ascent() + metrics.descent();
    // The layout gives the middle of the text: a box 200 by 80 around (960, 500) starts at (860,
    // 460).
    return {lay().timerCentre.x - w / 2, lay().timerCentre.y - h / 2, w, h};
}

QRectF BreakCoverWordsView::timerRect() const { return timerRectFor(timerText_); }

QRectF BreakCoverWordsView::patchRect() const
{
    BreakCoverPatch patch;
    patch.k = lay().k;
    return patch.drawnRect(QPointF(lay().patchCentre.x, lay().patchCentre.y));
}

QRectF BreakCoverWordsView::dividerRect() const
{
    return {lay().dividerCentre.x - lay().dividerWidth / 2, lay().dividerCentre.y - lay().dividerHeight / 2,
        lay().dividerWidth, lay().dividerHeight};
}

QRectF BreakCoverWordsView::quoteLineRectFor(const QString& text) const
{
    return centredAt(lay().width / 2, lay().quoteTop, wrappedSize(quoteFont(), text, lay().quoteMaxWidth));
}

QRectF BreakCoverWordsView::nameLineRectFor(const QString& quote, const QString& name) const
{
    // The name hangs from the measured bottom of the quote, so a quote that wraps to one more line
    // pushes it down.
    const QRectF above = quoteLineRectFor(quote);
    return centredAt(lay().width / 2, above.bottom() + lay().quoteLineGap,
        wrappedSize(nameFont(), name, lay().quoteMaxWidth));
}

QRectF BreakCoverWordsView::quoteRect() const
{
    if (!drawn_.state.quote)
        return {};
    return quoteLineRectFor(drawn_.quote) | nameLineRectFor(drawn_.quote, drawn_.name);
}

QRectF BreakCoverWordsView::barsRect() const
{
    // The height is 0 until the bars exist. The day line is placed from this rect, so whatever
    // makes or changes the bars has to place the parts again.
    const double h = bars_ ? bars_->sizeHint().height() : 0;
    return {lay().width / 2 - lay().roundsWidth / 2, lay().roundsTop, lay().roundsWidth, h};
}

QRectF BreakCoverWordsView::dayLineRectFor(const QString& day) const
{
    const QFontMetricsF metrics(nameFont());
    // The day line is measured as a single line; unlike the quote and the name it does not wrap.
    const QSizeF size(metrics.horizontalAdvance(day), metrics.height());
    return centredAt(lay().width / 2, barsRect().bottom() + lay().roundsLineGap, size);
}

QRectF BreakCoverWordsView::roundsRect() const
{
    if (!drawn_.state.rounds)
        return {};
    return barsRect() | dayLineRectFor(drawn_.day);
}

QRectF BreakCoverWordsView::lowerAreaFor(const Drawn& drawn) const
{
    // Works from the snapshot it is given, not from drawn_, so that changedRegion can measure the
    // line both before and after a change. Text rects are widened by their shadows, which would
    // otherwise leave traces behind.
    QRectF area;
    if (drawn.state.divider)
        area |= dividerRect();
    if (drawn.state.quote) {
        const double pad = shadowPad(lay().quoteShadow);
        area |= (quoteLineRectFor(drawn.quote) | nameLineRectFor(drawn.quote, drawn.name)).adjusted(-pad, -pad, pad, pad);
    }
    if (drawn.state.rounds) {
        const double pad = shadowPad(lay().dayShadow);
        area |= dayLineRectFor(drawn.day).adjusted(-pad, -pad, pad, pad);
        area |= barsRect().adjusted(-8, -8, 8, 8);
    }
    return area;
}

double BreakCoverWordsView::escRowHeight() const
{
    // The taller of cap and words, as both are centred on the row's middle line.
    return std::max(lay().capHeight, QFontMetricsF(escWordsFont()).height());
}

QRectF BreakCoverWordsView::escRowRect() const
{
    const QFontMetricsF metrics(escWordsFont());
    // Words of 50 and 120, a cap of 40 and gaps of 10 make 50 + 10 + 40 + 10 + 120 = 230, so the
    // row starts 115 left of the middle. The three rects below walk the same sum from the left; a
    // new piece has to go into both.
    const double w = metrics.horizontalAdvance(pressText()) + lay().escRowGap + lay().capWidth
        + lay().escRowGap + metrics.horizontalAdvance(toEndBreakText());
    return {lay().width / 2 - w / 2, lay().escRowTop, w, escRowHeight()};
}

QRectF BreakCoverWordsView::escPressRect() const
{
    const QRectF row = escRowRect();
    const QFontMetricsF metrics(escWordsFont());
    return {row.left(), row.center().y() - metrics.height() / 2, metrics.horizontalAdvance(pressText()), metrics.height()};
}

QRectF BreakCoverWordsView::escKeyRect() const
{
    const QRectF row = escRowRect();
    const QRectF press = escPressRect();
    // Drawing, the click test and the screen reader's element share this rect, so the key is
    // pressed where it is seen.
    return {press.right() + lay().escRowGap, row.center().y() - lay().capHeight / 2, lay().capWidth,
        lay().capHeight};
}

QRectF BreakCoverWordsView::escEndRect() const
{
    const QRectF key = escKeyRect();
    const QFontMetricsF metrics(escWordsFont());
    const double h = metrics.height();
    return {key.right() + lay().escRowGap, key.center().y() - h / 2, metrics.horizontalAdvance(toEndBreakText()), h};
}

QRectF BreakCoverWordsView::escAreaRect() const
{
    // Holds the glow, the words with their shadow and the drop of the cap's base. It is both the
    // area repainted and the extent of the row's picture, so anything drawn beyond it would be cut
    // off.
    const QRectF row = escRowRect();
    const double r = lay().escGlowDiameter / 2;
    const QRectF glow(row.center().x() - r, row.center().y() - r, 2 * r, 2 * r);
    const double pad = shadowPad(lay().escWordsShadow);
    return glow | row.adjusted(-pad, -pad, pad, pad + lay().capBaseDrop);
}

QString BreakCoverWordsView::quoteText() const { return drawn_.quote; }
QString BreakCoverWordsView::nameText() const { return drawn_.name; }
QString BreakCoverWordsView::dayText() const { return drawn_.day; }

double BreakCoverWordsView::escapeRowOpacity() const { return drawn_.state.escapeRowOpacity(escShownFade_); }

// Asks the model and not only the fade: a row that has begun to fade out refuses clicks at once,
// though it can still be seen, and one still at zero opacity takes none.
bool BreakCoverWordsView::takesEscClicks() const { return words_.escapeShown() && escapeRowOpacity() > 0; }

// Keeping up with the words.

BreakCoverWordsView::Drawn BreakCoverWordsView::current() const
{
    Drawn d;
    d.state = words_.state();
    // The text kept from the last countdown step, not one worked out now, so other writes to the
    // model do not move the clock between steps.
    d.timer = timerText_;
    // The lines stay empty while no quote is shown, so a new quote behind the scenes makes no
    // difference between snapshots and no repaint.
    if (d.state.quote) {
        d.quote = BreakCoverWords::quoteLine(words_.quote());
        d.name = BreakCoverWords::nameLine(words_.quote());
    }
    if (d.state.rounds) {
        d.day = words_.rounds()->dayText();
        d.segments = words_.rounds()->segments;
    }
    d.increaseContrast = words_.options().increaseContrast;
    d.escape = d.state.escapeRowOpacity(escShownFade_);
    return d;
}

void BreakCoverWordsView::wordsChanged()
{
    // Comes before refresh(), because with a zero duration escShownChanged sets the fade at once
    // and leaves the repaint to the call below.
    if (words_.escapeShown() != escShown_)
        escShownChanged(words_.escapeShown());
    // The model signals every kind of change with one signal. The remembered end and length tell
    // whether this one concerns the clock; without them each write would start the wait afresh.
    if (words_.breakEndsAt() != countedTo_ || words_.breakSeconds() != countedSeconds_) {
        // A new end is a new schedule: its first entry is now.
        countedTo_ = words_.breakEndsAt();
        countedSeconds_ = words_.breakSeconds();
        timerText_ = words_.timerText(now_());
        armCountdown();
    }
    refresh();
}

void BreakCoverWordsView::refresh()
{
    const Drawn next = current();
    if (next == drawn_)
        return;
    const Drawn before = drawn_;
    // With or without a line below, the layout is a different one and the timer itself moves, so
    // everything is placed and painted anew.
    if (next.state.lineBelow != before.state.lineBelow) {
        drawn_ = next;
        relayout();
        syncBars();
        update();
        return;
    }
    const QRegion region = changedRegion(before, next);
    // Replaced before the calls below, since they read drawn_ and not `next`.
    drawn_ = next;
    syncBars();
    // The screen reader's elements lie on the text, whose width and height follow the words.
    if (next.timer != before.timer || next.quote != before.quote || next.name != before.name)
        placeParts();
    if (next.state.lowerOpacity != before.state.lowerOpacity || next.increaseContrast != before.increaseContrast)
        applyBarsLook();
    if (!region.isEmpty())
        update(region);
}

QRegion BreakCoverWordsView::changedRegion(const Drawn& before, const Drawn& after) const
{
    QRegion region;
    const auto add = [&region](const QRectF& r) {
        if (!r.isEmpty())
            region += r.toAlignedRect();
    };
    if (before.timer != after.timer || before.state.timerOpacity != after.state.timerOpacity) {
        const double pad = shadowPad(lay().timerShadow);
        // Both places are needed: going from "10:00" to "9:59" the text gets narrower, and the new
        // rect alone would leave the edges of the old one standing.
        add(timerRectFor(before.timer).adjusted(-pad, -pad, pad, pad));
        add(timerRectFor(after.timer).adjusted(-pad, -pad, pad, pad));
    }
    if (before.state.patchOpacity != after.state.patchOpacity)
        add(patchRect());
    const bool lowerMoved = before.state.lowerOpacity != after.state.lowerOpacity || before.quote != after.quote
        || before.name != after.name || before.day != after.day || before.state.quote != after.state.quote
        || before.state.rounds != after.state.rounds || before.state.divider != after.state.divider;
    if (lowerMoved) {
        add(lowerAreaFor(before));
        add(lowerAreaFor(after));
    }
    if (before.escape != after.escape || before.increaseContrast != after.increaseContrast)
        add(escAreaRect());
    return region;
}

void BreakCoverWordsView::escShownChanged(bool shown)
{
    escShown_ = shown;
    escFade_->stop();
    // Starts from where the fade is now. A row turned back at 0.4 goes from 0.4 to its new end
    // without a jump.
    escFade_->setStartValue(escShownFade_);
    escFade_->setEndValue(shown ? 1.0 : 0.0);
    if (shown) {
        // The layout gives seconds and the animation wants milliseconds: 0.25 becomes 250.
        // Rounding keeps a product just under a whole number from losing a millisecond.
        escFade_->setDuration(int(std::lround(lay().escFadeIn * 1000)));
        // Sets off fast and settles slowly; the way out below is slow at both ends.
        escFade_->setEasingCurve(bezier(0, 0, 0.58, 1));
    } else {
        escFade_->setDuration(int(std::lround(lay().escFadeOut * 1000)));
        escFade_->setEasingCurve(bezier(0.42, 0, 0.58, 1));
    }
    // With no time to fade in, the end value is set directly and the animation is not started.
    if (escFade_->duration() <= 0) {
        escShownFade_ = shown ? 1 : 0;
        return;
    }
    escFade_->start();
}

void BreakCoverWordsView::armCountdown()
{
    // Without an end the text stands still, so there is nothing to wait for.
    if (!words_.breakEndsAt()) {
        countdown_->stop();
        return;
    }
    // Read once, so the schedule and the wait are reckoned from the same moment.
    const WallDate now = now_();
    const CountdownSchedule schedule {words_.breakEndsAt()};
    auto entry = schedule.entries(now).begin();
    ++entry; // the first entry is now itself
    const double wait = (*entry).secondsSince(now);
    // Rounded up, so the timer does not aim ahead of the entry: 0.2504 s becomes 251 ms. Fired
    // early, it would find the old second still showing. An entry already past gives 0, which
    // fires as soon as the event loop runs.
    countdown_->start(std::max(0, int(std::ceil(wait * 1000))));
}

void BreakCoverWordsView::countdownDue()
{
    // Read from the clock instead of counted down by one, so a step that comes late still shows
    // the right second.
    timerText_ = words_.timerText(now_());
    refresh();
    armCountdown();
}

void BreakCoverWordsView::relayout()
{
    // Needs drawn_ to be up to date, as its lineBelow chooses the layout. The pictures are dropped
    // because they carry sizes and places from the old one.
    layout_ = BreakCoverWordsLayout::forScreen(width(), height(), drawn_.state.lineBelow);
    *sprites_ = {};
    placeParts();
}

void BreakCoverWordsView::syncBars()
{
    if (!drawn_.state.rounds) {
        // The bars exist only while rounds are drawn. The pointer is cleared because barsRect()
        // and applyBarsLook() test it; a repeated call deletes null, which does nothing.
        delete bars_;
        bars_ = nullptr;
        // The reader hears the quote and its name as one text.
        quoteElement_->setAccessibleName(drawn_.state.quote ? drawn_.quote + QLatin1Char(' ') + drawn_.name : QString());
        quoteElement_->setVisible(drawn_.state.quote);
        placeParts();
        return;
    }
    quoteElement_->hide();
    const TimerDisplay& display = *words_.rounds();
    if (!bars_) {
        // The view is the parent and owns the bars; the bars in turn own their shadow effect.
        bars_ = new RoundBars(display, this);
        auto* shadow = new QGraphicsDropShadowEffect(bars_);
        shadow->setOffset(lay().roundsShadow.dx, lay().roundsShadow.dy);
        shadow->setBlurRadius(lay().roundsShadow.radius);
        bars_->setGraphicsEffect(shadow);
        applyBarsLook();
        // Only now is there a size hint, so the parts placed earlier with a bar height of 0 are
        // placed again.
        placeParts();
        bars_->show();
    } else if (bars_->display().segments != display.segments || bars_->display().day != display.day) {
        bars_->setDisplay(display);
        placeParts();
    }
    bars_->setDisplayOptions(words_.options());
}

void BreakCoverWordsView::applyBarsLook()
{
    if (!bars_)
        return;
    // The line fades as one: its colours and its shadow carry the opacity.
    const double opacity = drawn_.state.lowerOpacity * windowFade_;
    const LookRgb fill = lay().roundsFill;
    bars_->setFill(QColor::fromRgbF(float(fill.red), float(fill.green), float(fill.blue), float(opacity)));
    // The track's own opacity is multiplied in: 0.3 on a line at 0.5 under a window fade of 0.5
    // gives 0.075.
    bars_->setTrack(QColor::fromRgbF(1, 1, 1, float(drawn_.state.roundsTrackOpacity * opacity)));
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(bars_->graphicsEffect()))
        shadow->setColor(QColor::fromRgbF(0, 0, 0, float(lay().roundsShadow.opacity * opacity)));
    bars_->setVisible(opacity > 0);
}

void BreakCoverWordsView::placeParts()
{
    if (bars_)
        bars_->setGeometry(barsRect().toRect());
    // Rounded outwards, so the element covers the whole text even when its edges fall between
    // units.
    timerElement_->setGeometry(timerRect().toAlignedRect());
    quoteElement_->setGeometry(quoteRect().toAlignedRect());
    keyElement_->setGeometry(escKeyRect().toAlignedRect());
}

void BreakCoverWordsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
    applyBarsLook();
}

// Drawing.

void BreakCoverWordsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double dpr = devicePixelRatioF();
    const double fade = windowFade_;
    const BreakCoverWordsState& state = drawn_.state;

    // Only the parts the paint reaches are drawn, and their pictures remade
    // only when their words change.
    const QRect dirty = event->region().boundingRect();
    // The timer's key names no position, so pictures made for another size are thrown away here as
    // well, even when relayout() has not run for it.
    if (sprites_->size != size() || sprites_->lineBelow != state.lineBelow) {
        *sprites_ = {};
        sprites_->size = size();
        sprites_->lineBelow = state.lineBelow;
    }

    BreakCoverPatch patch {words_.tone(), words_.options(), lay().k, words_.levels().timer};
    if (state.patchOpacity > 0 && patchRect().intersects(dirty))
        patch.paint(painter, QPointF(lay().patchCentre.x, lay().patchCentre.y), fade);

    if (state.timerOpacity > 0) {
        // Looks like "4:59|180|2". Opacity is left out on purpose: a fade draws the same picture
        // more faintly instead of blurring the shadow again for every frame.
        const QString key = drawn_.timer + QLatin1Char('|') + numbered(lay().timerFontSize) + QLatin1Char('|')
            + numbered(dpr);
        if (sprites_->timer.key != key) {
            const QRectF box = timerRectFor(drawn_.timer);
            const QFont font = timerFont();
            const QString text = drawn_.timer;
            // Capturing by reference is enough, because makeSprite runs the lambda before it
            // returns.
            sprites_->timer = makeSprite(key, box, lay().timerShadow, dpr, [&](QPainter& p) {
                p.setPen(Qt::white);
                drawClock(p, font, text, box);
            });
        }
        drawSprite(painter, sprites_->timer, state.timerOpacity * fade);
    }

    if (state.lineBelow && state.lowerOpacity > 0) {
        const double opacity = state.lowerOpacity * fade;
        if (state.divider) {
            const QRectF r = dividerRect();
            QLinearGradient line(r.topLeft(), r.topRight());
            const QColor clear = QColor::fromRgbF(1, 1, 1, 0);
            const QColor white = QColor::fromRgbF(1, 1, 1, float(lay().dividerOpacity));
            line.setColorAt(0, clear);
            // Full strength holds between the first and the last quarter: a divider 400 wide fades
            // in over its first 100 units and out over its last 100.
            line.setColorAt(0.25, white);
            line.setColorAt(0.75, white);
            line.setColorAt(1, clear);
            painter.setOpacity(opacity);
            painter.fillRect(r, line);
            painter.setOpacity(1);
        }
        // One picture slot serves the quote and the day line. The bars' height is in the key
        // because the day line hangs below them and its place is fixed when the picture is made.
        const QString key = drawn_.quote + QLatin1Char('|') + drawn_.name + QLatin1Char('|') + drawn_.day
            + QLatin1Char('|') + numbered(lay().k) + QLatin1Char('|') + numbered(dpr)
            + QLatin1Char('|') + numbered(barsRect().height());
        if (sprites_->lower.key != key) {
            if (state.quote) {
                const QRectF quoteBox = quoteLineRectFor(drawn_.quote);
                const QRectF nameBox = nameLineRectFor(drawn_.quote, drawn_.name);
                const QFont qf = quoteFont();
                const QFont nf = nameFont();
                const QString quote = drawn_.quote;
                const QString name = drawn_.name;
                const double nameOpacity = lay().nameOpacity;
                sprites_->lower = makeSprite(key, quoteBox | nameBox, lay().quoteShadow, dpr, [&](QPainter& p) {
                    p.setPen(Qt::white);
                    p.setFont(qf);
                    p.drawText(quoteBox, Qt::AlignHCenter | Qt::TextWordWrap, quote);
                    p.setFont(nf);
                    // The shadow is made from the ink's alpha, so the fainter name also throws a
                    // fainter shadow.
                    p.setPen(QColor::fromRgbF(1, 1, 1, float(nameOpacity)));
                    p.drawText(nameBox, Qt::AlignHCenter | Qt::TextWordWrap, name);
                });
            } else {
                const QRectF dayBox = dayLineRectFor(drawn_.day);
                const QFont nf = nameFont();
                const QString day = drawn_.day;
                const double nameOpacity = lay().nameOpacity;
                sprites_->lower = makeSprite(key, dayBox, lay().dayShadow, dpr, [&](QPainter& p) {
                    p.setFont(nf);
                    p.setPen(QColor::fromRgbF(1, 1, 1, float(nameOpacity)));
                    p.drawText(dayBox, Qt::AlignHCenter, day);
                });
            }
        }
        drawSprite(painter, sprites_->lower, opacity);
    }

    const double esc = drawn_.escape * fade;
    if (esc > 0 && escAreaRect().intersects(dirty)) {
        // The translated words are part of the key, so a change of language makes a new picture.
        const QString key = pressText() + QLatin1Char('|') + toEndBreakText() + QLatin1Char('|')
            + QLatin1Char(drawn_.increaseContrast ? '1' : '0') + QLatin1Char('|') + numbered(lay().k)
            + QLatin1Char('|') + numbered(dpr);
        if (sprites_->esc.key != key) {
            const QRectF press = escPressRect();
            const QRectF end = escEndRect();
            const QFont font = escWordsFont();
            const double wordsOpacity = lay().escWordsOpacity;
            // Made first as a picture of their own, because only the words have this shadow; the
            // glow and the cap must not get it.
            Sprite words = makeSprite(QString(), press | end, lay().escWordsShadow, dpr, [&](QPainter& p) {
                p.setFont(font);
                p.setPen(QColor::fromRgbF(1, 1, 1, float(wordsOpacity)));
                p.drawText(press, Qt::AlignLeft | Qt::AlignVCenter, pressText());
                p.drawText(end, Qt::AlignLeft | Qt::AlignVCenter, toEndBreakText());
            });
            const QRectF row = escRowRect();
            const double glowRadius = lay().escGlowDiameter / 2;
            const double glowOpacity = lay().escGlowOpacity;
            const BreakCoverEscKey cap {drawn_.increaseContrast};
            const QRectF keyRect = escKeyRect();
            const BreakCoverFonts& fonts = fonts_;
            // One picture, so the row fades as one.
            sprites_->esc = makeSprite(key, escAreaRect(), Shadow {}, dpr, [&](QPainter& p) {
                QRadialGradient glow(row.center(), glowRadius);
                glow.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(glowOpacity)));
                glow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(glow);
                // Painted from the bottom up: the glow, the words over it and the cap last.
                p.drawEllipse(row.center(), glowRadius, glowRadius);
                p.drawImage(words.rect.topLeft(), words.image);
                cap.paint(p, keyRect, fonts);
            });
        }
        drawSprite(painter, sprites_->esc, esc);
    }
}

// Clicks.

void BreakCoverWordsView::mousePressEvent(QMouseEvent* event)
{
    // Tested against the key's shape and not its rect, so a press just outside a corner does not
    // count. Remembered for the release, which needs a press that began on the key.
    pressedOnKey_ = event->button() == Qt::LeftButton && takesEscClicks()
        && BreakCoverEscKey::shape(escKeyRect()).contains(event->position());
    if (pressedOnKey_)
        event->accept();
    else
        event->ignore();
}

void BreakCoverWordsView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must be on the key too, so a press can be called off by dragging away before
    // letting go.
    const bool onKey = pressedOnKey_ && BreakCoverEscKey::shape(escKeyRect()).contains(event->position());
    pressedOnKey_ = false;
    if (!onKey) {
        event->ignore();
        return;
    }
    event->accept();
    // Asked again, since the row may have been taken away while the button was down. The callback
    // comes last, with nothing of the view used after it.
    if (takesEscClicks() && onEnd_)
        onEnd_();
}

void BreakCoverWordsView::endFromReader()
{
    // The same conditions as for a click, checked when the queued call arrives and not when the
    // reader asked.
    if (takesEscClicks() && onEnd_)
        onEnd_();
}

} // namespace quillet
