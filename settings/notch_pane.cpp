/*
 * Builds its sections once in the constructor and from then on updates the same widgets in place.
 * The tiles, the combo box and the two check boxes write to Preferences; refresh reads Preferences
 * and the context's callbacks back into the widgets. It runs at the end of construction, on
 * Preferences::changed and on two notifier signals. The line and companion groups share one box
 * layout, which resizeEvent turns from a row into a column when the pane gets narrow. The context
 * and the navigation are held by reference, so both must outlive the pane.
 */
#include "settings/notch_pane.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/effect_picker.h"
#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "previews/timer_journey_picture.h"
#include "settings/effect_choice_row.h"
#include "settings/effect_switch_row.h"
#include "settings/effect_picker_page.h"
#include "settings/look_tile.h"
#include "settings/pane_section.h"
#include "settings/settings_context.h"
#include "settings/settings_navigation.h"
#include "settings/settings_notifier.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

QString local(std::string_view key) { return SettingsTexts::localized(key); }

// Stacks a heading, a switch row and a choice row in a new column. The two rows arrive as children
// of the pane and move to the column here, which owns them from then on; the pane's own pointers
// to them stay valid.
QWidget* group(const QString& heading, EffectSwitchRow* toggle, EffectChoiceRow* look, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    auto* title = new QLabel(heading, column);
    title->setFont(TextStyles::font(TextStyles::Style::footnote, QFont::DemiBold));
    title->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(title);
    toggle->setParent(column);
    layout->addWidget(toggle);
    look->setParent(column);
    layout->addWidget(look);
    return column;
}

} // namespace

NotchPane::NotchPane(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , navigation_(navigation)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    preview_ = new PaneSection(local("Preview"), this);
    auto* card = new QWidget(preview_);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 6, 0, 6);
    cardLayout->setSpacing(12);
    // The visible state is read once here, since the signal connected below reports only later
    // changes.
    journey_ = new TimerJourneyPicture(steadyPreviewNow, {}, card);
    // It moves only while some of the window can be seen.
    journey_->setLive(navigation_.isWindowVisible());
    connect(&navigation_, &SettingsNavigation::windowVisibleChanged, journey_, &TimerJourneyPicture::setLive);
    cardLayout->addWidget(journey_, 0, Qt::AlignHCenter);
    auto* previewRow = new QWidget(card);
    cardLayout->addWidget(previewRow);
    auto* previewLayout = new QHBoxLayout(previewRow);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addStretch(1);
    showOnNotch_ = new QPushButton(local("Show on notch"), previewRow);
    showOnNotch_->setToolTip(local("Shows a few seconds of the line and the companion on your notch."));
    // The callback is looked up at the click, not at construction, and an empty one is skipped
    // because calling an empty std::function throws.
    connect(showOnNotch_, &QPushButton::clicked, this, [this] {
        if (context_.services.perform)
            context_.services.perform(AppCommand::plain(AppCommand::Kind::previewWhileRunning));
    });
    previewLayout->addWidget(showOnNotch_);
    preview_->addRow(card);
    layout->addWidget(preview_);

    panel_ = new PaneSection(local("Panel"), this);
    auto* tiles = new QWidget(panel_);
    auto* grid = new QHBoxLayout(tiles);
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setSpacing(14);
    for (const PanelLook look : allCases<PanelLook>()) {
        auto* tile = new LookTile(look, tiles);
        // Fixed at its own hint, so the row cannot stretch or squeeze a tile; the stretch after
        // the loop takes the spare width.
        tile->setFixedSize(tile->sizeHint());
        // Also when already chosen: the store is written either way.
        connect(tile, &LookTile::clicked, this, [this, look] {
            if (context_.preferences)
                context_.preferences->setPanelLook(look);
            // Marks the right tile at once, without relying on the store to announce a change when
            // the same look is written again.
            refresh();
        });
        tiles_.push_back(tile);
        grid->addWidget(tile, 0, Qt::AlignTop);
    }
    grid->addStretch(1);
    panel_->addRow(tiles);
    layout->addWidget(panel_);

    // The empty header stays hidden, because each of the two groups inside brings its own heading.
    auto* pairSection = new PaneSection({}, this);
    auto* pairHolder = new QWidget(pairSection);
    pair_ = new QBoxLayout(QBoxLayout::LeftToRight, pairHolder);
    pair_->setContentsMargins(0, 0, 0, 0);
    lineOn_ = new EffectSwitchRow(context_, EffectPicker::look, local("Fill around the notch"), this);
    // Both choice rows get a copy of this callback. It captures the pane, which is the ancestor of
    // both rows and so outlives them.
    const auto openPicker = [this](EffectPicker picker) { navigation_.openPicker(picker); };
    lineLook_ = new EffectChoiceRow(context_, EffectPicker::look, local("Look"), openPicker, this);
    lineLook_->setLive(true);
    companionOn_ = new EffectSwitchRow(context_, EffectPicker::companion, local("Show a companion"), this);
    companionOn_->setDetail(local("A small picture beside the notch while the timer runs."));
    companionLook_ = new EffectChoiceRow(context_, EffectPicker::companion, local("Look"), openPicker, this);
    companionLook_->setLive(true);
    pair_->addWidget(group(local("Line"), lineOn_, lineLook_, pairHolder), 1, Qt::AlignTop);
    pairDivider_ = new QFrame(pairHolder);
    pair_->addWidget(pairDivider_);
    pair_->addWidget(group(local("Companion"), companionOn_, companionLook_, pairHolder), 1, Qt::AlignTop);
    pairSection->addRow(pairHolder);
    layout->addWidget(pairSection);
    // Sets the spacing and the divider's shape, which the layout's constructor left at their
    // defaults. It needs both pair_ and pairDivider_, so it cannot move above them.
    setWide(true);

    auto* behavior = new PaneSection(local("Behavior"), this);
    auto* pillRow = new QWidget(behavior);
    auto* pillLayout = new QHBoxLayout(pillRow);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    auto* pillText = new QVBoxLayout;
    pillText->setSpacing(2);
    auto* pillTitle = new QLabel(local("Screens without a notch"), pillRow);
    pillText->addWidget(pillTitle);
    // Starts empty; refresh picks the wording according to the screens present.
    pillDetail_ = PaneSection::note({}, pillRow);
    pillText->addWidget(pillDetail_);
    pillLayout->addLayout(pillText, 1);
    pillHiding_ = new QComboBox(pillRow);
    pillHiding_->setAccessibleName(local("Screens without a notch"));
    // The order of the items matters: the handler below uses an item's index as a position in
    // allCases.
    for (const PillHiding hiding : allCases<PillHiding>())
        pillHiding_->addItem(local(title(hiding)), QString::fromUtf8(toString(hiding).data(), toString(hiding).size()));
    // activated comes only from a choice by the user, not from setCurrentIndex, so refresh cannot
    // set off a write here.
    connect(pillHiding_, &QComboBox::activated, this, [this](int index) {
        if (context_.preferences && index >= 0)
            context_.preferences->setPillHiding(allCases<PillHiding>()[static_cast<size_t>(index)]);
    });
    pillLayout->addWidget(pillHiding_, 0, Qt::AlignVCenter);
    behavior->addRow(pillRow);
    fullScreen_ = new QCheckBox(local("Hide in full-screen apps"), behavior);
    // toggled also fires when code calls setChecked, unlike activated above. That is why refresh
    // blocks this box's signals, and those of the capture box, before setting them.
    connect(fullScreen_, &QCheckBox::toggled, this, [this](bool on) {
        if (context_.preferences)
            context_.preferences->setHideInFullScreen(on);
    });
    behavior->addRow(fullScreen_);
    capture_ = new QCheckBox(local("Hide from screenshots and screen sharing"), behavior);
    connect(capture_, &QCheckBox::toggled, this, [this](bool on) {
        if (context_.preferences)
            context_.preferences->setHideFromCapture(on);
    });
    auto* captureRow = new QWidget(behavior);
    auto* captureLayout = new QVBoxLayout(captureRow);
    captureLayout->setContentsMargins(0, 0, 0, 0);
    captureLayout->setSpacing(2);
    // The box was made as a child of the section and moves into the row that holds it together
    // with its note.
    capture_->setParent(captureRow);
    captureLayout->addWidget(capture_);
    // Stored for a desktop that can honour it; X11 cannot.
    captureLayout->addWidget(PaneSection::note(local("Has no effect here: X11 lets any app take pictures of the screen."), captureRow));
    behavior->addRow(captureRow);
    behavior->setFooter(local("A hidden notch slides away when idle. Move the pointer to the top of the screen to bring it back."));
    layout->addWidget(behavior);

    // Each service is optional. Without preferences nothing is connected here and refresh returns
    // at once, so the values it would set keep their initial state.
    if (context_.preferences)
        connect(context_.preferences, &Preferences::changed, this, &NotchPane::refresh);
    if (context_.notifier) {
        connect(context_.notifier, &SettingsNotifier::modesChanged, this, &NotchPane::refresh);
        connect(context_.notifier, &SettingsNotifier::displayOptionsChanged, this, &NotchPane::refresh);
    }
    // Comes last because refresh touches widgets from all the sections and checks none of them for
    // null.
    refresh();
}

// Copies the stored settings and the current surroundings into the widgets. It can run at any time
// after construction and as often as needed, since it only sets states and adds no widgets or
// connections.
void NotchPane::refresh()
{
    if (!context_.preferences)
        return;
    const Preferences& p = *context_.preferences;
    // A missing callback and a callback that returns nothing end the same way: the built-in texts
    // are used below.
    const std::optional<ReminderWords> words = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    const DisplayOptions display = context_.displayOptions ? context_.displayOptions() : DisplayOptions {};

    // An empty footer counts as none, so the general text appears instead of a blank line.
    preview_->setFooter(words && !words->notchEffectsFooter.isEmpty()
            ? words->notchEffectsFooter
            : local("During a break the notch shows only a cup and the time left. When a focus is done, a checkmark and "
                 "00:00. When a break ends, a timer and today's rounds, like 3/8."));
    // With both effects off there would be nothing to show, so either one being on is enough to
    // enable the button.
    showOnNotch_->setEnabled(p.focusLineOn() || p.companionOn());
    // No value stands for switched off: the stored line is passed on only while its switch is on,
    // and the companion below works alike.
    journey_->setLine(p.focusLineOn() ? std::optional(p.focusLine()) : std::nullopt);
    journey_->setCompanion(p.companionOn() ? std::optional(p.companion()) : std::nullopt);
    journey_->setWords(words);
    journey_->setDisplayOptions(display);

    // Compares every tile with the store, so the earlier choice loses its mark in the same pass.
    for (LookTile* tile : tiles_)
        tile->setSelected(tile->look() == p.panelLook());
    panel_->setFooter(display.reduceTransparency
            ? local("Reduce Transparency is on in the system's settings, so the notch always uses Black.")
            : local("How the notch looks when you hover over it."));

    // The blockers last until the end of the function and so cover the setChecked calls at the
    // bottom. Without them, showing a stored value would run the toggled handlers and write it
    // back in the middle of a refresh.
    const QSignalBlocker b3(fullScreen_), b4(capture_);
    lineOn_->setDetail(words && !words->lineRowDetail.isEmpty() ? words->lineRowDetail : local("Grows as the focus runs."));

    // Without the callback the pane assumes there is such a screen and leaves the choice enabled.
    const bool pill = !context_.hasScreenWithoutNotch || context_.hasScreenWithoutNotch();
    pillHiding_->setEnabled(pill);
    pillDetail_->setText(pill ? local("Quillet draws its own.") : local("Only for screens without a physical notch."));
    const QSignalBlocker b5(pillHiding_);
    // Uses the enumerator's number as the index, while the handler maps an index through allCases.
    // The two agree only if the values count up from 0 in the order of allCases; keep that when
    // adding a case.
    pillHiding_->setCurrentIndex(static_cast<int>(p.pillHiding()));
    fullScreen_->setChecked(p.hideInFullScreen());
    capture_->setChecked(p.hideFromCapture());
}

QCheckBox* NotchPane::lineSwitch() const { return lineOn_->toggle(); }
QLabel* NotchPane::lineDetail() const { return lineOn_->detailLabel(); }
QCheckBox* NotchPane::companionSwitch() const { return companionOn_->toggle(); }

// Side by side, the groups are parted by a vertical line with 16 around it; stacked, by a
// horizontal one with 14.
void NotchPane::setWide(bool wide)
{
    wide_ = wide;
    pair_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    pair_->setSpacing(wide ? 16 : 14);
    pairDivider_->setFrameShape(wide ? QFrame::VLine : QFrame::HLine);
}

void NotchPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limit itself counts as wide: at 520 the groups stand side by side, at 519 they are
    // stacked.
    const bool wide = width() >= kWideWidth;
    // Acts only when the limit is crossed, so an ordinary resize does not set the layout up again.
    if (wide != wide_)
        setWide(wide);
}

} // namespace quillet
