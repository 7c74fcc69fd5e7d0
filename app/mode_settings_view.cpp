/*
 * Builds the settings page for choosing the timer mode and adjusting the break reminder. The
 * controls write to the mode store, and its changed signal leads back to refresh, which sets the
 * widgets from the stored values. Picking a tile takes a longer path: the host wraps the change of
 * mode in its own switching steps, and the mode is saved afterwards. The tiles therefore show the
 * store's state, not the last click.
 */
#include "app/mode_settings_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "app/break_modes.h"
#include "app/mode_provider.h"
#include "notch/symbol_painter.h"
#include "notch/text_styles.h"
#include "settings/minutes_row.h"

namespace quillet {

namespace {

// Serves the translation tools, which collect literals marked this way but cannot follow the
// variable key that direct passes on. A new text given to direct needs an entry here too, spelled
// the same, or it won't be collected for translation.
[[maybe_unused]] constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("Direct", "Mode"),
    QT_TRANSLATE_NOOP("Direct", "Break Reminder"),
    QT_TRANSLATE_NOOP("Direct", "Work, then a short break. Nothing to count."),
    QT_TRANSLATE_NOOP("Direct", "Pomodoro"),
    QT_TRANSLATE_NOOP("Direct", "Rounds, long breaks and stats."),
    QT_TRANSLATE_NOOP("Direct", "Reminder"),
    QT_TRANSLATE_NOOP("Direct", "Quillet reminds you to rest. Switch to Pomodoro for rounds, long breaks and stats."),
    QT_TRANSLATE_NOOP("Direct", "Work length"),
    QT_TRANSLATE_NOOP("Direct", "Break length"),
    QT_TRANSLATE_NOOP("Direct", "Quote on the break screen"),
    QT_TRANSLATE_NOOP("Direct", "A short line about rest, under the timer."),
};

// The context must match the one in the list above. A text without a translation comes back as the
// key itself, so the keys are also the English wording.
QString direct(const char* key) { return QCoreApplication::translate("Direct", key); }

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// A mode to pick: a rounded tile whose whole area takes the click, with a
// check mark while its mode is the one in use.
class ModeChoiceTile : public QAbstractButton {
public:
    // heightForWidth and paintEvent both compute from these measures. Change the arithmetic in one
    // and the other must follow, or the detail text is cut off or leaves a gap.
    static constexpr int kInset = 12;
    static constexpr int kRowSpacing = 3;
    static constexpr int kTitleSpacing = 6;
    static constexpr double kCorner = 10;
    static constexpr int kCheckSize = 16;

    ModeChoiceTile(const QString& title, const QString& detail, std::function<void()> action, QWidget* parent)
        : QAbstractButton(parent), detail_(detail), action_(std::move(action))
    {
        setText(title);
        setAccessibleName(title);
        setAccessibleDescription(detail);
        // Checked is how the screen reader hears "selected"; the tile never
        // checks itself, the mode decides.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // The detail text wraps, so a narrower tile has to be taller. The flag tells the layout to
        // ask heightForWidth.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // clicked comes from the mouse and the keyboard alike, but not from setChecked, so refresh
        // can move the check mark without running the action.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (action_)
                action_();
        });
    }

    void setSelected(bool selected) { setChecked(selected); }
    bool isSelected() const { return isChecked(); }
    const QString& detail() const { return detail_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A width of 220 leaves 196 for text. The floor of 40 keeps the wrapping width positive
        // for very narrow tiles: a width of 20 would otherwise give -4.
        const int textWidth = std::max(width - 2 * kInset, 40);
        const QFontMetrics title(titleFont());
        const QFontMetrics detail(detailFont());
        // The box is far taller than the text needs, so only the width limits the wrapping and the
        // result gives the wrapped height.
        const QRect detailBox = detail.boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap, detail_);
        return kInset * 2 + std::max(title.height(), kCheckSize) + kRowSpacing + detailBox.height();
    }
    QSize sizeHint() const override { return {220, heightForWidth(220)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

protected:
    // The default would toggle the tile on each click. Left empty, a click still emits clicked,
    // and clicking the selected tile does not clear its mark.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = palette().color(QPalette::WindowText);
        const QColor accent = palette().color(QPalette::Highlight);
        const bool selected = isSelected();

        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kCorner, kCorner);
        painter.fillPath(shape, selected ? withOpacity(accent, 0.12) : withOpacity(primary, 0.05));
        // The border lies inside the shape: inset by half its width.
        const double line = selected ? 2 : 1;
        // A pen is drawn centred on its path. The selected border of width 2 moves in by 1 and
        // takes radius 9; the plain one of width 1 moves in by 0.5 and takes 9.5, so both follow
        // the filled corner.
        const double half = line / 2;
        QPainterPath border;
        border.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kCorner - half, kCorner - half);
        painter.setPen(QPen(selected ? accent : withOpacity(primary, 0.12), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);

        const QRect content = rect().adjusted(kInset, kInset, -kInset, -kInset);
        const QFontMetrics titleMetrics(titleFont());
        // The same row height as in heightForWidth: the taller of title and check mark, selected
        // or not, so selecting a tile doesn't shift its detail text.
        const int firstRow = std::max(titleMetrics.height(), kCheckSize);
        painter.setFont(titleFont());
        painter.setPen(primary);
        // The mark takes 16 + 6 = 22 pixels from the title. In a tile 220 wide the title gets 174
        // instead of 196 and is elided before it reaches the mark.
        const int checkRoom = selected ? kCheckSize + kTitleSpacing : 0;
        const QRect titleBox(content.left(), content.top(), content.width() - checkRoom, firstRow);
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            titleMetrics.elidedText(text(), Qt::ElideRight, titleBox.width()));
        if (selected) {
            // QRect::right() is the last pixel inside, hence the + 1. In a tile 220 wide it is
            // 207, so the mark starts at 192 and ends at 208, exactly the inset from the edge.
            const QRectF check(content.right() - kCheckSize + 1, content.top() + (firstRow - kCheckSize) / 2.0,
                kCheckSize, kCheckSize);
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(check);
            SymbolPainter::paint(painter, "checkmark", check.adjusted(4, 4, -4, -4), Qt::white);
        }
        painter.setFont(detailFont());
        painter.setPen(withOpacity(primary, 0.55));
        // bottom() is inclusive as well. With a tile height of 80 and a first row of 18, the text
        // starts at 33 and gets 67 - 33 + 1 = 35 pixels, ending at 68.
        const QRect detailBox(content.left(), content.top() + firstRow + kRowSpacing, content.width(),
            content.bottom() - (content.top() + firstRow + kRowSpacing) + 1);
        painter.drawText(detailBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detail_);
    }

private:
    static QFont titleFont() { return TextStyles::font(TextStyles::Style::body, QFont::DemiBold); }
    static QFont detailFont() { return TextStyles::font(TextStyles::Style::callout); }

    QString detail_;
    std::function<void()> action_;
};

QLabel* sectionText(const QString& text, bool header, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and a translation that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = TextStyles::font(header ? TextStyles::Style::body : TextStyles::Style::callout,
        header ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    if (!header) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, withOpacity(p.color(QPalette::WindowText), 0.55));
        label->setPalette(p);
    }
    return label;
}

} // namespace

// Both references are kept for the later callbacks, so the store and the host must outlive the
// clicks on this page. The widgets belong to their Qt parents, which is why the lambdas may
// capture this.
ModeSettingsView::ModeSettingsView(BreakModes& modes, ModeHost& host, QWidget* parent)
    : QWidget(parent), modes_(modes), host_(host)
{
    auto* form = new QVBoxLayout(this);

    form->addWidget(sectionText(direct("Mode"), true, this));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(kTileSpacing);
    tiles->setContentsMargins(0, kTileRowMargin, 0, kTileRowMargin);
    reminderTile_ = new ModeChoiceTile(direct("Break Reminder"), direct("Work, then a short break. Nothing to count."),
        [this] { choose(BreakMode::breakReminder); }, this);
    pomodoroTile_ = new ModeChoiceTile(direct("Pomodoro"), direct("Rounds, long breaks and stats."),
        [this] { choose(BreakMode::pomodoro); }, this);
    // Equal stretch gives both tiles the same share of the width, while the top alignment lets
    // each keep its own height when one detail text wraps to more lines.
    tiles->addWidget(reminderTile_, 1, Qt::AlignTop);
    tiles->addWidget(pomodoroTile_, 1, Qt::AlignTop);
    form->addLayout(tiles);

    // A widget of its own, so that refresh hides the whole reminder part with one call.
    reminderSection_ = new QWidget(this);
    auto* reminder = new QVBoxLayout(reminderSection_);
    reminder->setContentsMargins(0, 12, 0, 0);
    reminder->addWidget(sectionText(direct("Reminder"), true, reminderSection_));
    workRow_ = new MinutesRow(direct("Work length"), static_cast<int>(BreakModes::kWorkMinutes.lower),
        static_cast<int>(BreakModes::kWorkMinutes.upper), modes_.workMinutes(),
        [this](int minutes) { modes_.setWorkMinutes(minutes); }, reminderSection_);
    breakRow_ = new MinutesRow(direct("Break length"), static_cast<int>(BreakModes::kBreakMinutes.lower),
        static_cast<int>(BreakModes::kBreakMinutes.upper), modes_.breakMinutes(),
        [this](int minutes) { modes_.setBreakMinutes(minutes); }, reminderSection_);
    reminder->addWidget(workRow_);
    reminder->addWidget(breakRow_);
    quoteSwitch_ = new QCheckBox(direct("Quote on the break screen"), reminderSection_);
    quoteSwitch_->setAccessibleDescription(direct("A short line about rest, under the timer."));
    // Writes only a real difference, so a toggle that merely matches the store causes no further
    // change.
    connect(quoteSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (modes_.showsQuote() != on)
            modes_.setShowsQuote(on);
    });
    reminder->addWidget(quoteSwitch_);
    // The switch's second line sits under its title, past the box.
    QLabel* quoteDetail = sectionText(direct("A short line about rest, under the timer."), false, reminderSection_);
    quoteDetail->setIndent(style()->pixelMetric(QStyle::PM_IndicatorWidth)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    reminder->addWidget(quoteDetail);
    reminder->addWidget(sectionText(
        direct("Quillet reminds you to rest. Switch to Pomodoro for rounds, long breaks and stats."), false,
        reminderSection_));
    form->addWidget(reminderSection_);
    // Takes up the spare height, which keeps the controls at the top when the reminder part is
    // hidden.
    form->addStretch(1);

    connect(&modes_, &BreakModes::changed, this, &ModeSettingsView::refresh);
    // The tiles and the switch were created without a state; this first call supplies it, since
    // changed has not necessarily been emitted yet.
    refresh();
}

void ModeSettingsView::choose(BreakMode mode)
{
    // Picking the current mode must stop here, because switchMode would end a running phase. With
    // no mode set neither choice matches, so picking Pomodoro goes through although its tile
    // already looks selected.
    if (modes_.mode() == mode)
        return;
    // The change is passed as a function because the host has work on both sides of it: it stops
    // the phase under the old mode, then applies the new mode's plan.
    host_.switchMode([this, mode] { modes_.setMode(mode); });
    modes_.saveMode(mode);
}

void ModeSettingsView::refresh()
{
    const BreakModes& modes = modes_;
    const bool reminder = modes.mode() == BreakMode::breakReminder;
    // No mode yet counts as the pomodoro mode.
    static_cast<ModeChoiceTile*>(reminderTile_)->setSelected(reminder);
    // The cast holds because the constructor puts nothing but a ModeChoiceTile in these two
    // members.
    static_cast<ModeChoiceTile*>(pomodoroTile_)->setSelected(!reminder);
    reminderSection_->setVisible(reminder);
    workRow_->setValue(modes.workMinutes());
    breakRow_->setValue(modes.breakMinutes());
    // Blocks the switch's signals until the function returns, so setChecked does not run the
    // toggled handler and write back to the store being read.
    const QSignalBlocker quiet(quoteSwitch_);
    quoteSwitch_->setChecked(modes.showsQuote());
}

} // namespace quillet
