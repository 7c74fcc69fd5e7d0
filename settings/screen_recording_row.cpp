/*
 * Keeps two faces in one widget: a single line for a granted permission, and a form with title,
 * explanation and button for everything else. refresh() picks the face and fills in the texts from
 * status(), and act() walks the same branches when the button is pressed, so the two have to
 * change together. The note on why is a separate top-level window held through note_. Clicks go
 * straight to setWhyShown(), while pointer moves pass through eventFilter(), the two pointer flags
 * and hoverChanged(), which waits before it opens or closes the note.
 */
#include "settings/screen_recording_row.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "effects/screen_recording_access.h"
#include "notch/text_styles.h"
#include "settings/pane_section.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

QString local(std::string_view key) { return SettingsTexts::localized(key); }

constexpr int kNoteWidth = 280;

} // namespace

// An empty effect means the row speaks for the random choice. Both faces are built once here, and
// refresh() only switches between them. The context is kept by reference, so it has to outlive the
// row.
ScreenRecordingRow::ScreenRecordingRow(SettingsContext& context, std::optional<ScreenEffect> effect, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , effect_(effect)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    allowed_ = new QLabel(this);
    allowed_->setTextFormat(Qt::PlainText);
    allowed_->setFont(TextStyles::font(TextStyles::Style::callout));
    allowed_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(allowed_);

    form_ = new QWidget(this);
    auto* row = new QHBoxLayout(form_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    title_ = new QLabel(local("Allow Screen Recording"), form_);
    line->addWidget(title_);
    why_ = new QToolButton(form_);
    why_->setText(QStringLiteral("?"));
    why_->setAccessibleName(local("Why Screen Recording is needed"));
    why_->setToolTip(local("Why Screen Recording?"));
    why_->setAutoRaise(true);
    why_->setFixedSize(18, 18);
    // A click opens the note at once, without the hover delay, and does nothing when the note is
    // already there.
    connect(why_, &QToolButton::clicked, this, [this] { setWhyShown(true); });
    why_->installEventFilter(this);
    line->addWidget(why_);
    line->addStretch(1);
    label->addLayout(line);
    // Starts out empty; the refresh() at the end of the constructor gives it its first text.
    explanation_ = PaneSection::note({}, form_);
    label->addWidget(explanation_);
    row->addLayout(label, 1);
    button_ = new QPushButton(form_);
    connect(button_, &QPushButton::clicked, this, &ScreenRecordingRow::act);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    layout->addWidget(form_);

    if (context_.screenRecording)
        connect(context_.screenRecording, &ScreenRecordingAccess::changed, this, &ScreenRecordingRow::refresh);
    refresh();
}

ScreenRecordingRow::~ScreenRecordingRow()
{
    qApp->removeEventFilter(this);
    // The note has no parent, so Qt would not delete it along with the row. If it already deleted
    // itself on closing, the pointer reads null and this does nothing.
    delete note_.data();
}

ScreenRecordingStatus ScreenRecordingRow::status() const
{
    // Without a permission source the status counts as allowed: a row for one effect then shows
    // just the allowed line, and a row for the random choice still shows its form.
    return context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed;
}

// isVisibleTo(this) tells whether the child would show if the row did, so these three readers
// answer correctly even before the row is on screen.
QString ScreenRecordingRow::titleText() const { return allowed_->isVisibleTo(this) ? allowed_->text() : title_->text(); }
QString ScreenRecordingRow::explanation() const { return form_->isVisibleTo(this) ? explanation_->text() : QString(); }
QString ScreenRecordingRow::buttonText() const
{
    return form_->isVisibleTo(this) && button_->isVisibleTo(this) ? button_->text() : QString();
}

void ScreenRecordingRow::refresh()
{
    const ScreenRecordingStatus now = status();
    // Only a row for one effect shrinks to the allowed line. The row for the random choice keeps
    // its form and its "Continue" button in every status.
    const bool onlyAllowed = effect_ && now == ScreenRecordingStatus::allowed;
    allowed_->setText(QStringLiteral("✓ ") + local("Screen Recording is allowed."));
    allowed_->setAccessibleName(local("Screen Recording is allowed."));
    allowed_->setVisible(onlyAllowed);
    form_->setVisible(!onlyAllowed);
    if (onlyAllowed) {
        // The question mark disappears with the form, so a note hanging under it is closed too. In
        // the constructor no note exists yet and the call returns at once.
        setWhyShown(false);
        return;
    }
    // With reduced motion Real ripple is left out of the wording, here and in makeNote(): the
    // random choice then names two effects instead of three.
    const bool still = context_.displayOptions && context_.displayOptions().reduceMotion;
    QString text;
    if (!effect_) {
        text = still ? local("Used by Rain on glass and Cloudy fog.") : local("Used by Real ripple, Rain on glass and Cloudy fog.");
    } else {
        const QString name = local(title(*effect_));
        switch (now) {
        case ScreenRecordingStatus::denied: text = local("Used by %1. Screen Recording is off for Quillet.").arg(name); break;
        case ScreenRecordingStatus::needsRestart:
            text = local("After you turn on Screen Recording in the system's settings, restart Quillet to finish.");
            break;
        default: text = local("Used by %1.").arg(name); break;
        }
    }
    explanation_->setText(text);

    // Undoes what an earlier pass may have left: the denied branch can hide the button, and the
    // "Continue" branch gives it an accessible name that would otherwise be read out over a later
    // text.
    button_->setVisible(true);
    button_->setAccessibleName({});
    if (effect_ && now == ScreenRecordingStatus::needsRestart) {
        button_->setText(local("Restart Quillet"));
    } else if (effect_ && now == ScreenRecordingStatus::denied) {
        button_->setText(local("Open the system's settings"));
        // A desktop without a privacy page has nothing to open.
        button_->setVisible(context_.canOpenPrivacySettings && context_.canOpenPrivacySettings());
    } else {
        // Reached by the random choice in every status, and by a single effect whose status is not
        // allowed, denied or needsRestart.
        button_->setText(local("Continue"));
        button_->setAccessibleName(local("Continue to Screen Recording"));
    }
}

void ScreenRecordingRow::act()
{
    // The status is read again at the press, not remembered from the last refresh(), so the step
    // taken fits the permission as it stands now.
    const ScreenRecordingStatus now = status();
    if (effect_ && now == ScreenRecordingStatus::needsRestart) {
        if (context_.services.perform)
            context_.services.perform(AppCommand::plain(AppCommand::Kind::relaunch));
    } else if (effect_ && now == ScreenRecordingStatus::denied) {
        // Only a page that opened can have been used to allow it: otherwise
        // "Restart Quillet" would promise what never happened.
        const bool opened = context_.openPrivacySettings && context_.openPrivacySettings();
        if (opened && context_.screenRecording)
            context_.screenRecording->setSentToAllowThisRun();
        if (context_.screenRecording)
            context_.screenRecording->refresh();
        // Called directly as well, so the row is redrawn even when the refresh above sent no
        // changed signal.
        refresh();
    } else if (context_.services.perform) {
        context_.services.perform(effect_ ? AppCommand::askForScreenRecording(*effect_) : AppCommand::askForScreenRecording());
    }
}

QWidget* ScreenRecordingRow::makeNote()
{
    // A tool-tip window takes no grab, so the rest of the program keeps
    // getting its pointer events; a press elsewhere closes it.
    auto* note = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    note->setObjectName(QStringLiteral("screenRecordingWhy"));
    // close() leads to deletion, after which note_ reads null; setWhyShown() takes that null to
    // mean closed.
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setFixedWidth(kNoteWidth);
    auto* layout = new QVBoxLayout(note);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    auto add = [&](const QString& text, bool secondary, Qt::TextFormat format = Qt::PlainText) {
        auto* label = new QLabel(text, note);
        label->setTextFormat(format);
        label->setWordWrap(true);
        label->setFont(TextStyles::font(TextStyles::Style::callout));
        if (secondary)
            label->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(label);
        return label;
    };
    QLabel* heading = add(local("Why Screen Recording?"), false);
    heading->setFont(TextStyles::font(TextStyles::Style::body, QFont::DemiBold));
    const bool still = context_.displayOptions && context_.displayOptions().reduceMotion;
    add(effect_ ? local("This effect works on a picture of your screen. The system only allows that picture with this permission.")
                : local("These effects bend or blur a picture of your screen. The system only allows that picture with this "
                     "permission."),
        false);
    const std::pair<ScreenEffect, std::string_view> lines[] {
        {ScreenEffect::realRipple, "**Real ripple:** it ripples like water."},
        {ScreenEffect::rainOnGlass, "**Rain on glass:** raindrops bend it."},
        {ScreenEffect::cloudyFog, "**Cloudy fog:** it softens behind clouds."},
    };
    for (const auto& [effect, words] : lines) {
        // With an effect, just its own line is added. Without one all three are, less Real ripple
        // under reduced motion, which matches the closing sentence about "these two" or "these
        // three".
        const bool concerned = effect_ ? *effect_ == effect : !(still && effect == ScreenEffect::realRipple);
        if (concerned)
            add(local(words), false, Qt::MarkdownText);
    }
    add(local("Still pictures, not video. Nothing is saved, shared or sent."), true);
    add(effect_ ? local("Until you allow it, a simpler version plays.")
                : still ? local("Until you allow it, Random skips these two.")
                        : local("Until you allow it, Random skips these three."),
        true);
    // The width is fixed and the labels wrap, so this settles the height from the texts added
    // above.
    note->adjustSize();
    return note;
}

void ScreenRecordingRow::setWhyShown(bool shown)
{
    // The note's existence is the state itself: asking for what already holds changes nothing, and
    // a second note is never made over an open one.
    if (shown == static_cast<bool>(note_))
        return;
    if (!shown) {
        // The flag is cleared directly below, not through setPointerOnNote(), which would start
        // another hover wait for a note that is already closing.
        qApp->removeEventFilter(this);
        note_->close();
        // A closed note sends no leave.
        pointerOnNote_ = false;
        return;
    }
    note_ = makeNote();
    note_->installEventFilter(this);
    // Global coordinates, because the note is a window of its own. It is centred 4 pixels below
    // the button: with the button's middle at x 500, the 280 wide note runs from 360 to 640.
    const QPoint under = why_->mapToGlobal(QPoint(why_->width() / 2, why_->height() + 4));
    note_->move(under.x() - kNoteWidth / 2, under.y());
    note_->show();
    // Presses on unrelated widgets reach this row only through a filter on the whole application.
    qApp->installEventFilter(this);
}

void ScreenRecordingRow::setPointerOnWhy(bool on)
{
    if (on == pointerOnWhy_)
        return;
    pointerOnWhy_ = on;
    hoverChanged();
}

void ScreenRecordingRow::setPointerOnNote(bool on)
{
    if (on == pointerOnNote_)
        return;
    pointerOnNote_ = on;
    hoverChanged();
}

void ScreenRecordingRow::hoverChanged()
{
    // Each change starts the wait over; only a settled pointer acts.
    hover_.cancel();
    // Without a scheduler hovering does nothing, and the click remains the way to open the note.
    if (!context_.schedule)
        return;
    // Moving from the question mark to the note shows why both flags count: the leave starts a 300
    // ms close, the enter on the note cancels it and starts a 150 ms open, and that finds the note
    // already open.
    const bool over = pointerOnWhy_ || pointerOnNote_;
    hover_ = Task::start(context_.schedule, over ? kOpenDelay : kCloseDelay, Duration {}, [this, over] {
        setWhyShown(over);
    });
}

bool ScreenRecordingRow::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = event->type() == QEvent::Enter;
    // While the note is open, the application's filter and the widget's own both deliver the same
    // enter or leave. The setters ignore a repeated value, so the second delivery does not restart
    // the wait.
    if (enter || event->type() == QEvent::Leave) {
        if (watched == why_)
            setPointerOnWhy(enter);
        else if (watched == note_)
            setPointerOnNote(enter);
    }
    if (event->type() == QEvent::MouseButtonPress && note_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inside = widget && (widget == note_ || note_->isAncestorOf(widget) || widget == why_);
        if (!inside)
            setWhyShown(false);
    }
    // Nothing is swallowed here; watched widgets still get their events.
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet
