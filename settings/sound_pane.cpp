/*
 * Shows the chosen chime with ways to play, change or mute it, and the state of the notification
 * access. The pane does not update single widgets: when a source signals a change, rebuild() drops
 * the whole content and build() makes a new one from the current context. For this reason only
 * content_ is kept as a member, and no pointer to an inner widget should be held across a rebuild.
 * Showing the pane requests a refresh of the access state, which build() reads on its next run.
 * Preferences, notifier and several services are optional and are checked before use.
 */
#include "settings/sound_pane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "settings/card_section.h"
#include "settings/chime_player.h"
#include "settings/chime_texts.h"
#include "settings/chime_track.h"
#include "settings/pane_symbols.h"
#include "settings/settings_context.h"
#include "settings/settings_navigation.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

// The sound flag counts only for allowed access. There is no default case, so a compiler can warn
// about an unhandled kind; the empty string at the end covers a value outside the enum.
QString accessText(const NotificationAccess& access)
{
    switch (access.kind) {
    case NotificationAccess::Kind::allowed:
        return access.sound ? SettingsTexts::localized("Allowed")
                            : SettingsTexts::localized("Allowed, sound off in the system's settings");
    case NotificationAccess::Kind::notAsked:
        return SettingsTexts::localized("Asked at your first focus");
    case NotificationAccess::Kind::denied:
        return SettingsTexts::localized("Off: no notification service is running");
    }
    return {};
}

// The choice row's button: the chosen sound's thumbnail, its name and a
// chevron on a rounded rectangle, all of it one click target.
class ChoiceButton final : public QPushButton {
public:
    // Keeps its own copy of the sound, because painting happens long after the constructor's
    // argument is gone.
    ChoiceButton(const QString& name, std::optional<ChimeSound> sound)
        : QPushButton(name)
        , sound_(std::move(sound))
    {
    }

    const std::optional<ChimeSound>& sound() const { return sound_; }

    QSize sizeHint() const override
    {
        // Adds up the parts from left to right: margin 4, thumbnail 48, gap 8, the name capped at
        // 220, 4 spare, gap 8, chevron 12, margin 8. A name 100 wide gives 92 + 100 = 192 by 38.
        // These numbers have to match the ones in paintEvent().
        const int name = std::min(fontMetrics().horizontalAdvance(text()), 220);
        return {4 + kThumb.width() + 8 + name + 4 + 8 + 12 + 8, kThumb.height() + 8};
    }
    // The same as the size hint, so a layout does not squeeze the button and cut the name further.
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr QSize kThumb {48, 30};

protected:
    // Draws the whole button without calling the base class, so the pressed and focused looks
    // exist only because they are handled here: a stronger fill while down, a highlight outline
    // with focus.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(isDown() ? 0.16 : 0.08);
        painter.setPen(hasFocus() ? QPen(palette().color(QPalette::Highlight), 1) : Qt::NoPen);
        painter.setBrush(fill);
        // The half pixel inset keeps the one pixel outline inside the widget and centred on whole
        // pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        ChimeTrack track;
        // Points into the member, which outlives this local track; null stands for a selection
        // without a sound.
        track.sound = sound_ ? &*sound_ : nullptr;
        track.size = ChimeTrack::Size::thumbnail;
        // The theme is judged by the palette's window colour, so the thumbnail follows whatever
        // palette the widget has now.
        track.dark = palette().color(QPalette::Window).lightnessF() < 0.5;
        track.primary = palette().color(QPalette::WindowText);
        track.paint(painter, QRectF(QPointF(4, (height() - kThumb.height()) / 2.0), QSizeF(kThumb)));
        const int left = 4 + kThumb.width() + 8;
        // Leaves what remains between thumbnail and chevron. At the hinted width of 192 that is
        // 192 - 60 - 28 = 104 for a name of 100; at a width of 80 it would be -8, so it is held at
        // 0. Longer names are elided to fit.
        const QRect textBox(left, 0, std::max(0, width() - left - 8 - 12 - 8), height());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
        PaneSymbols::paint(painter, "chevron.forward", QRectF(width() - 8 - 12, (height() - 12) / 2.0, 12, 12),
            CardSection::tertiaryColor(palette()));
    }

private:
    std::optional<ChimeSound> sound_;
};

// Shared by both buttons that open the chime page. The accessible name replaces the visible sound
// name for screen readers, so both announce the action. build() gives the second button a
// different object name afterwards.
QPushButton* chooseButton(QPushButton* button)
{
    button->setObjectName(QStringLiteral("chooseSound"));
    button->setAccessibleName(SettingsTexts::localized("Choose Sound"));
    button->setAccessibleDescription(SettingsTexts::localized("Opens the choices"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SoundPane::SoundPane(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent)
    : QWidget(parent), context_(context), navigation_(navigation)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (context_.preferences) {
        connect(context_.preferences, &Preferences::settingChanged, this, [this](Setting s) {
            if (s == Setting::chimeSound || s == Setting::chimeRandom || s == Setting::soundEnabled)
                rebuild();
        });
    }
    if (context_.notifier)
        connect(context_.notifier, &SettingsNotifier::modesChanged, this, &SoundPane::rebuild);
    // The callback carries no state; build() asks for the access again when it runs.
    if (context_.services.watchNotificationAccess)
        context_.services.watchNotificationAccess(this, [this] { rebuild(); });
    rebuild();
}

void SoundPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (context_.services.refreshNotificationAccess)
        context_.services.refreshNotificationAccess();
}

void SoundPane::rebuild()
{
    // The old rows may be in the middle of their own click.
    if (content_) {
        // Detaching the old content also takes it out of the layout, so it does not share the pane
        // with the new one while it waits for deletion. deleteLater() leaves the objects alive
        // until control is back in the event loop, so a signal still being delivered from one of
        // them can finish.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = build();
    layout()->addWidget(content_);
}

QWidget* SoundPane::build()
{
    PaneServices& services = context_.services;
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const ChimeSelection selection
        = ChimeTexts::chosen(context_.preferences ? context_.preferences->chosenChime() : std::nullopt);
    const QString name = ChimeTexts::name(selection);
    // Copied so that the lambda given to the player has its own callable after build() returns.
    auto perform = services.perform;
    auto openChimes = [this] { navigation_.openChimes(); };

    auto* chime = new CardSection(SettingsTexts::localized("Chime sound"), content);
    auto* chosen = new QWidget;
    auto* chosenLayout = new QVBoxLayout(chosen);
    chosenLayout->setContentsMargins(0, 6, 0, 6);
    chosenLayout->setSpacing(10);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    QPushButton* capsule = chooseButton(new QPushButton(name, chosen));
    capsule->setFont(TextStyles::font(TextStyles::Style::callout, QFont::DemiBold));
    capsule->setFlat(true);
    capsule->setFixedHeight(24);
    capsule->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 12px; padding: 0 11px;"
                                          " background: rgba(128, 128, 128, 0.22); }"
                                          " QPushButton:pressed { background: rgba(128, 128, 128, 0.38); }"));
    connect(capsule, &QPushButton::clicked, this, openChimes);
    line->addWidget(capsule);
    QLabel* detail = CardSection::secondary(ChimeTexts::detail(selection), chosen, true);
    detail->setObjectName(QStringLiteral("chimeDetail"));
    detail->setFont(TextStyles::font(TextStyles::Style::footnote));
    line->addWidget(detail);
    line->addStretch(1);
    chosenLayout->addLayout(line);
    // Without a perform callback the play request is dropped silently.
    chosenLayout->addWidget(new ChimePlayer(services.chime, services.clock, ChimeTexts::sound(selection), [perform] {
        if (perform)
            perform(AppCommand::plain(AppCommand::Kind::playChime));
    }, perform, chosen));
    chime->addRow(chosen);

    QPushButton* open = chooseButton(new ChoiceButton(name, ChimeTexts::sound(selection)));
    open->setObjectName(QStringLiteral("chimeChoice"));
    connect(open, &QPushButton::clicked, this, openChimes);
    QWidget* choice = CardSection::row(SettingsTexts::localized("Choose Sound"), ChimeTexts::summary(selection), open);
    chime->addRow(choice);
    layout->addWidget(chime);

    const auto words = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    auto* more = new CardSection(SettingsTexts::localized("Additional settings"), content);
    auto* toggle = new QCheckBox(words ? words->chimeSwitch : SettingsTexts::localized("Chime when a focus or break ends"));
    toggle->setObjectName(QStringLiteral("soundEnabled"));
    // Set before the connect, because toggled also fires for setChecked() and would otherwise
    // write the setting during every rebuild of a switched-on pane.
    toggle->setChecked(context_.preferences && context_.preferences->soundEnabled());
    // Storing the value can lead to rebuild() through settingChanged while this box is still
    // emitting, which the deferred deletion there allows for.
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
        if (context_.preferences)
            context_.preferences->setSoundEnabled(on);
    });
    more->addRow(toggle);
    more->setFooter(words ? words->chimeFooter
                          : SettingsTexts::localized(
                              "A soft chime when a focus or a break ends. You can always mute it here."));
    layout->addWidget(more);

    auto* notices = new CardSection({}, content);
    // When no service can tell, the pane shows the same text as before the user was asked.
    const NotificationAccess access
        = services.notificationAccess ? services.notificationAccess() : NotificationAccess::notAsked();
    QLabel* state = CardSection::secondary(accessText(access), nullptr, true);
    state->setObjectName(QStringLiteral("notificationAccess"));
    notices->addRow(CardSection::row(SettingsTexts::localized("Notifications"), {}, state));
    notices->setFooter(SettingsTexts::localized("If you say no, Quillet plays the chime inside the app instead."));
    layout->addWidget(notices);
    return content;
}

} // namespace quillet
