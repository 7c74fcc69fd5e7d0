/*
 * Tells where Screen Recording stands for one effect and offers the next step towards it. refresh
 * turns the access object's status into the message, check mark and button; it runs at
 * construction, on the changed signal and on a palette change. A click reads the status again and
 * either sends a command or tries to open the settings page. After that try the access object is
 * refreshed, and a new status can reach the note through the changed signal.
 */
#include "previews/screen_recording_note.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "effects/screen_recording_access.h"
#include "notch/symbol_painter.h"
#include "notch/text_styles.h"

namespace quillet {
namespace {

using S = ScreenRecordingStatus;

// The English text is the key, so the strings below must match the translation entries letter for
// letter.
QString local(std::string_view key) { return QCoreApplication::translate("Localizable", std::string(key).c_str()); }

QLabel* secondaryLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Keeps Qt from taking a translated text for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyles::font(TextStyles::Style::callout));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

std::string_view ScreenRecordingNote::message(ScreenRecordingStatus status, ScreenEffect effect)
{
    // An effect that is neither fog nor rain gets the ripple's wording, so another effect that
    // uses this note needs its own branch under both notAsked and denied.
    const bool fog = effect == ScreenEffect::cloudyFog;
    const bool rain = effect == ScreenEffect::rainOnGlass;
    switch (status) {
    case S::allowed: return "Screen Recording is allowed.";
    case S::notAsked:
        if (fog)
            return "Looks most real with Screen Recording: your screen softens behind the clouds. Until then, the "
                   "clouds drift over it without blurring it.";
        if (rain)
            return "Looks most real with Screen Recording: the drops bend one picture of your screen. Until then, "
                   "painted drops play.";
        return "Needs Screen Recording to take one picture of your screen. Until then, the drawn ripple plays.";
    case S::denied:
        if (fog)
            return "Screen Recording is off for Quillet. Until it's on, the clouds drift over your screen without "
                   "blurring it.";
        if (rain)
            return "Screen Recording is off for Quillet. Until it's on, painted drops play.";
        return "Screen Recording is off for Quillet. Until it's on, the drawn ripple plays.";
    case S::needsRestart:
        return "After you turn on Screen Recording in the system's privacy settings, restart Quillet to finish.";
    }
    // Reached only by a value outside the listed ones. With no default in the switch, compilers
    // can warn when a status is added and not handled.
    return {};
}

std::string_view ScreenRecordingNote::buttonTitle(ScreenRecordingStatus status)
{
    switch (status) {
    // The empty title is the signal on which refresh hides the button.
    case S::allowed: return {};
    case S::notAsked: return "Allow Screen Recording";
    case S::denied: return "Open the system's settings";
    case S::needsRestart: return "Restart Quillet";
    }
    return {};
}

// The access object is not owned: refresh and act use it through access_, so it has to outlive the
// note.
ScreenRecordingNote::ScreenRecordingNote(
    ScreenRecordingAccess& access, ScreenEffect effect, Actions actions, QWidget* parent)
    : QWidget(parent)
    , access_(access)
    , effect_(effect)
    , actions_(std::move(actions))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    check_ = new QLabel(this);
    check_->setAccessibleName({});
    line->addWidget(check_, 0, Qt::AlignTop);
    message_ = secondaryLabel(this);
    line->addWidget(message_, 1);
    layout->addLayout(line);
    noSettings_ = secondaryLabel(this);
    noSettings_->setText(local("This desktop has no Screen Recording setting to open."));
    // Stays hidden until a click under denied fails to open the settings page.
    noSettings_->hide();
    layout->addWidget(noSettings_);
    button_ = new QPushButton(this);
    connect(button_, &QPushButton::clicked, this, &ScreenRecordingNote::act);
    layout->addWidget(button_, 0, Qt::AlignLeft);
    connect(&access_, &ScreenRecordingAccess::changed, this, &ScreenRecordingNote::refresh);
    // Needs all the child widgets above, so it comes last.
    refresh();
}

QString ScreenRecordingNote::messageText() const { return message_->text(); }

// isVisible would be false whenever the note itself is not on screen; isVisibleTo asks only
// whether the button would show along with the note.
QString ScreenRecordingNote::buttonText() const { return button_->isVisibleTo(this) ? button_->text() : QString(); }

void ScreenRecordingNote::refresh()
{
    const S status = access_.status();
    message_->setText(local(message(status, effect_)));
    const bool allowed = status == S::allowed;
    check_->setVisible(allowed);
    if (allowed) {
        const int side = QFontMetrics(message_->font()).height();
        const qreal dpr = devicePixelRatioF();
        // The mark is as high as a line of the message. The pixmap is made in device pixels but
        // painted in points: a side of 16 at a ratio of 2 gives 32 pixels, with the symbol in a
        // 14-point square.
        QPixmap mark(QSize(side, side) * dpr);
        mark.setDevicePixelRatio(dpr);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        SymbolPainter::paint(painter, "checkmark.circle", QRectF(1, 1, side - 2, side - 2),
            palette().color(QPalette::PlaceholderText));
        // The painter is still in scope, so it must be ended by hand before the label takes the
        // pixmap.
        painter.end();
        check_->setPixmap(mark);
        // Once access is allowed, the line about a failed opening no longer applies.
        noSettings_->hide();
    }
    const std::string_view title = buttonTitle(status);
    button_->setText(local(title));
    button_->setVisible(!title.empty());
}

void ScreenRecordingNote::act()
{
    // Read at the click and not taken from the button's title, so the action fits the status of
    // that moment; if it is allowed by then, nothing happens.
    switch (access_.status()) {
    case S::allowed: break;
    case S::notAsked:
        if (actions_.perform)
            actions_.perform(AppCommand::askForScreenRecording(effect_));
        break;
    case S::denied: {
        // Only a page that opened can have been used to allow it; otherwise
        // "Restart Quillet" would promise what never happened.
        const bool opened = actions_.openPrivacySettings && actions_.openPrivacySettings();
        // Recorded before access_.refresh() below, so the status is worked out with this already
        // known.
        if (opened)
            access_.setSentToAllowThisRun();
        // A missing openPrivacySettings counts as a page that did not open, and the line then
        // shows. A later click that opens the page hides it again.
        noSettings_->setVisible(!opened);
        access_.refresh();
        break;
    }
    case S::needsRestart:
        if (actions_.perform)
            actions_.perform(AppCommand::plain(AppCommand::Kind::relaunch));
        break;
    }
}

void ScreenRecordingNote::changeEvent(QEvent* event)
{
    // The labels' text follows the palette through its colour role, but the mark is a finished
    // pixmap and has to be made again.
    QWidget::changeEvent(event);
    // The check mark is drawn in the palette's colour.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

} // namespace quillet
