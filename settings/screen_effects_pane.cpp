/*
 * Builds the pane's widgets once and then keeps them current through refresh, which rereads the
 * preferences, the reminder words and the recording status. Changes of preferences, modes or
 * recording access are signals that lead there. The name button and the choice row navigate to the
 * picker, while the try button performs a command that refresh keeps matched to the chosen option.
 * The ScreenRecordingRow is the exception to the fixed set of widgets: it is created and deleted
 * as RecordingRowRule's answer changes. Several parts of the context may be null, and what depends
 * on them is then left out.
 */
#include "settings/screen_effects_pane.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/effect_picker.h"
#include "core/recording_row_rule.h"
#include "effects/screen_recording_access.h"
#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "settings/effect_choice_row.h"
#include "settings/effect_switch_row.h"
#include "settings/option_picture_view.h"
#include "settings/picture_try_button.h"
#include "settings/effect_picker_page.h"
#include "settings/pane_section.h"
#include "settings/screen_recording_row.h"
#include "settings/settings_context.h"
#include "settings/settings_navigation.h"
#include "settings/settings_notifier.h"
#include "settings/settings_texts.h"
#include "settings/shortcut_recorder_row.h"

namespace quillet {
namespace {

QString local(std::string_view key) { return SettingsTexts::localized(key); }

constexpr int kMostPictureWidth = 420;

} // namespace

// The context and navigation are kept by reference and used by later clicks and refreshes, so both
// must outlive the pane.
ScreenEffectsPane::ScreenEffectsPane(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , navigation_(navigation)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    auto openPicker = [this] { navigation_.openPicker(EffectPicker::screenEffect); };

    auto* chosen = new PaneSection(local("Screen effects"), this);
    auto* stage = new QWidget(chosen);
    auto* stageLayout = new QGridLayout(stage);
    stageLayout->setContentsMargins(0, 6, 0, 6);
    // Without preferences there is no choice to look up, and the random option stands in.
    const EffectOption shown = context_.preferences
        ? chosenOption(EffectPicker::screenEffect, EffectPickerPage::choices(*context_.preferences))
        : EffectOption::random();
    // Centred, as wide as the row up to 420 points, its height following.
    auto* frame = new QWidget(stage);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    picture_ = new OptionPictureView(context_, shown, EffectPicker::screenEffect, frame);
    picture_->setCornerRadius(12);
    picture_->setMaximumWidth(kMostPictureWidth);
    picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets the pane see the picture's own resizes, from which fitPicture derives the height and
    // the overlay's width.
    picture_->installEventFilter(this);
    frameRow->addStretch(0);
    // The picture takes the width first, until its maximum stops it; what is left goes to the
    // stretches on both sides. In a frame 600 wide that leaves 180 points to share.
    frameRow->addWidget(picture_, 1);
    frameRow->addStretch(0);
    stageLayout->addWidget(frame, 0, 0);
    // The name and the try button lie over the picture's bottom edge.
    auto* capsule = new QWidget(stage);
    auto* capsuleRow = new QHBoxLayout(capsule);
    // The try button's shadow margin makes up the rest of the 12 points.
    const int shadow = PictureTryButton::kMargin;
    // With kMargin at 10 the layout adds 2 points, and the button's visible shape ends 12 from the
    // edge. A kMargin above 12 would make these margins negative.
    capsuleRow->setContentsMargins(12, 12, 12 - shadow, 12 - shadow);
    capsuleRow->setSpacing(8);
    name_ = new QPushButton(capsule);
    name_->setFont(TextStyles::font(TextStyles::Style::callout, QFont::DemiBold));
    name_->setAccessibleName(local("Choose Effect"));
    name_->setAccessibleDescription(local("Opens the choices"));
    name_->setFixedHeight(24);
    name_->setCursor(Qt::PointingHandCursor);
    name_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgba(0, 0, 0, 153); border: none;"
                                        " border-radius: 12px; padding: 0 10px; }"));
    connect(name_, &QPushButton::clicked, this, openPicker);
    capsuleRow->addWidget(name_);
    capsuleRow->addStretch(1);
    try_ = new PictureTryButton(AppCommand::plain(AppCommand::Kind::previewRandomEffect),
        local("Plays on this screen. Any click or key press ends it."), context_.services.perform, capsule);
    capsuleRow->addWidget(try_);
    // Sharing cell (0, 0) with the frame makes the two overlap, and the capsule, created later, is
    // stacked on top, where it gets the clicks.
    stageLayout->addWidget(capsule, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    chosen->addRow(stage);

    choose_ = new EffectChoiceRow(context_, EffectPicker::screenEffect, local("Choose Effect"),
        [this](EffectPicker picker) { navigation_.openPicker(picker); }, chosen);
    // The row stays live whatever the switch says; refresh ties the large picture's motion to the
    // switch instead.
    choose_->setLive(true);
    chosen->addRow(choose_);
    layout->addWidget(chosen);

    additional_ = new PaneSection(local("Additional settings"), this);
    on_ = new EffectSwitchRow(context_, EffectPicker::screenEffect, local("Play a screen effect"), additional_);
    additional_->addRow(on_);
    layout->addWidget(additional_);

    // The recorder needs both objects by reference. If either is missing there is no section and
    // shortcutRow() stays null.
    if (context_.preferences && context_.effectShortcut) {
        auto* keys = new PaneSection(local("Keyboard shortcut"), this);
        shortcut_ = new ShortcutRecorderRow(
            *context_.preferences, *context_.effectShortcut, context_.keyLayout, context_.systemShortcuts, keys);
        keys->addRow(shortcut_);
        keys->setFooter(local("Plays your effect right away. Press it again, or Esc, to stop."));
        layout->addWidget(keys);
    }

    if (context_.preferences)
        connect(context_.preferences, &Preferences::changed, this, &ScreenEffectsPane::refresh);
    if (context_.notifier)
        connect(context_.notifier, &SettingsNotifier::modesChanged, this, &ScreenEffectsPane::refresh);
    if (context_.screenRecording)
        connect(context_.screenRecording, &ScreenRecordingAccess::changed, this, &ScreenEffectsPane::refresh);
    // Comes last because refresh uses the name, picture, try button, choice row and additional
    // section unchecked. It also fills in the texts that were left empty above.
    refresh();
}

QCheckBox* ScreenEffectsPane::effectSwitch() const { return on_->toggle(); }

bool ScreenEffectsPane::eventFilter(QObject* watched, QEvent* event)
{
    // Watches without consuming: the event still goes on to the picture.
    if (watched == picture_ && event->type() == QEvent::Resize)
        fitPicture();
    return QWidget::eventFilter(watched, event);
}

void ScreenEffectsPane::fitPicture()
{
    // 1.6 times as wide as high; the buttons span the picture.
    const int w = picture_->width();
    // Setting the height resizes the picture again and so leads back here, but the height follows
    // from the width alone, so the second pass sets the same values and it settles. A width of 400
    // gives 250.
    picture_->setFixedHeight(int(std::lround(w / 1.6)));
    // The try button's parent is the capsule holding both buttons, which has no member of its own.
    if (QWidget* overlay = try_->parentWidget())
        overlay->setFixedWidth(w);
}

void ScreenEffectsPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A change made in the desktop's settings shows on coming back.
    if (context_.screenRecording)
        context_.screenRecording->refresh();
}

void ScreenEffectsPane::refresh()
{
    // Without preferences the pane keeps what the constructor built: the random picture and the
    // random preview command.
    if (!context_.preferences)
        return;
    const Preferences& p = *context_.preferences;
    // Asked for anew on each refresh. It is empty if the context has no source for the words, and
    // the standard texts below then stay.
    const std::optional<ReminderWords> words = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    const EffectOption shown = chosenOption(EffectPicker::screenEffect, EffectPickerPage::choices(p));
    name_->setText(local(shown.title()));
    picture_->setOption(shown);
    picture_->setLive(p.screenEffectOn());
    fitPicture();
    picture_->setDimmed(!p.screenEffectOn());
    // Taken from the palette on each refresh, so the border picks up the current text colour then.
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.12f);
    picture_->setBorder(border);
    // The dereference relies on a choice from this picker that isn't random having a screen
    // effect.
    try_->setCommand(shown.isRandom() ? AppCommand::plain(AppCommand::Kind::previewRandomEffect)
                                      : AppCommand::previewScreenEffect(*shown.screenEffect()));
    QString note = shown.stayNote() ? local(*shown.stayNote()) : QString();
    // The random option's note gives way to the reminder sentence when there is one; other options
    // keep their own note, or none.
    if (words && shown.isRandom())
        note = words->randomSentence;
    choose_->setDetail(note);
    QString footer = local("Starts a few seconds before a focus ends. Waits while you type, skips calls. Press Esc to clear it.");
    // An empty footer counts as not supplied, so the standard sentence isn't replaced by a blank.
    if (words && !words->screenEffectsFooter.isEmpty())
        footer = words->screenEffectsFooter;
    additional_->setFooter(footer);

    // With no access object the status counts as allowed.
    const ScreenRecordingStatus status
        = context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed;
    // The rule is asked about the preference's after-focus effect, not about the option shown in
    // the picture.
    const auto row = RecordingRowRule::rowFor(p.afterFocusEffect(), status);
    // Rebuilds when the rule's answer changed or when the widget's presence doesn't match it, so
    // an unrelated preference change leaves the row in place. recordingFor_ has two levels: the
    // outer one says whether a row is needed, the inner one is the effect it is for, which may
    // itself be empty.
    if (row != recordingFor_ || !recording_ != !row) {
        // The old row goes before a new one is added, so there is at most one. Deleting null on
        // the first pass does nothing.
        delete recording_;
        recording_ = row ? new ScreenRecordingRow(context_, *row, additional_) : nullptr;
        if (recording_)
            additional_->addRow(recording_);
        recordingFor_ = row;
    }
}

} // namespace quillet
