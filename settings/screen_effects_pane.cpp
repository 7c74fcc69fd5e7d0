#include "settings/screen_effects_pane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/effect_picker.h"
#include "core/recording_row_rule.h"
#include "effects/screen_recording_access.h"
#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "settings/effect_choice_row.h"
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

} // namespace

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
    auto* capsule = new QWidget(chosen);
    auto* capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(0, 0, 0, 0);
    capsuleRow->setSpacing(8);
    name_ = new QPushButton(capsule);
    name_->setFont(TextStyles::font(TextStyles::Style::callout, QFont::DemiBold));
    name_->setAccessibleName(local("Choose Effect"));
    name_->setAccessibleDescription(local("Opens the choices"));
    connect(name_, &QPushButton::clicked, this, openPicker);
    capsuleRow->addWidget(name_);
    capsuleRow->addStretch(1);
    try_ = new QToolButton(capsule);
    try_->setText(local("Try it"));
    try_->setToolTip(local("Plays on this screen. Any click or key press ends it."));
    connect(try_, &QToolButton::clicked, this, [this] {
        if (!context_.services.perform || !context_.preferences)
            return;
        const Preferences& p = *context_.preferences;
        context_.services.perform(p.screenEffectRandom() ? AppCommand::plain(AppCommand::Kind::previewRandomEffect)
                                                : AppCommand::previewScreenEffect(p.screenEffect()));
    });
    capsuleRow->addWidget(try_);
    chosen->addRow(capsule);

    choose_ = new EffectChoiceRow(local("Choose Effect"), chosen);
    connect(choose_, &EffectChoiceRow::clicked, this, openPicker);
    chosen->addRow(choose_);
    layout->addWidget(chosen);

    additional_ = new PaneSection(local("Additional settings"), this);
    on_ = new QCheckBox(local("Play a screen effect"), additional_);
    connect(on_, &QCheckBox::toggled, this, [this](bool on) {
        if (context_.services.perform)
            context_.services.perform(AppCommand::setScreenEffectOn(on));
    });
    additional_->addRow(on_);
    layout->addWidget(additional_);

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
    refresh();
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
    if (!context_.preferences)
        return;
    const Preferences& p = *context_.preferences;
    const std::optional<ReminderWords> words = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    const EffectOption shown = chosenOption(EffectPicker::screenEffect, EffectPickerPage::choices(p));
    name_->setText(local(shown.title()));
    choose_->setValue(local(shown.title()));
    QString note = shown.stayNote() ? local(*shown.stayNote()) : QString();
    if (words && shown.isRandom())
        note = words->randomSentence;
    choose_->setDetail(note);
    {
        const QSignalBlocker block(on_);
        on_->setChecked(p.screenEffectOn());
    }
    QString footer = local("Starts a few seconds before a focus ends. Waits while you type, skips calls. Press Esc to clear it.");
    if (words && !words->screenEffectsFooter.isEmpty())
        footer = words->screenEffectsFooter;
    additional_->setFooter(footer);

    const ScreenRecordingStatus status
        = context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed;
    const auto row = RecordingRowRule::rowFor(p.afterFocusEffect(), status);
    if (row != recordingFor_ || !recording_ != !row) {
        delete recording_;
        recording_ = row ? new ScreenRecordingRow(context_, *row, additional_) : nullptr;
        if (recording_)
            additional_->addRow(recording_);
        recordingFor_ = row;
    }
}

} // namespace quillet
