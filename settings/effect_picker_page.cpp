/*
 * Shows one picker's options as clickable tiles, with the chosen one pictured and described above
 * them. The constructor builds the widgets once; after that refresh() writes the stored settings
 * into them, and relayout() decides where the selection block and the tiles sit. A click or a flip
 * of the random switch only sends a command through context_.services.perform, and a changed
 * setting comes back through the Preferences signal to refresh(). Preferences, notifier, recording
 * access and reminder words may be absent from the context, so each is tested before use. tiles_,
 * options_ and pictures_ run in step by index.
 */
#include "settings/effect_picker_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "effects/screen_recording_access.h"
#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "previews/option_picture_host.h"
#include "previews/random_screen_recording_note.h"
#include "previews/screen_recording_note.h"
#include "settings/effect_tile.h"
#include "settings/option_picture_view.h"
#include "settings/pane_section.h"
#include "settings/settings_context.h"
#include "settings/settings_notifier.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

QLabel* heading(const QString& text, TextStyles::Style style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyles::font(style, QFont::DemiBold));
    return label;
}

QString local(std::string_view key) { return SettingsTexts::localized(key); }

// relayout() sets the stretch of this many grid columns on each change, so it must be no less than
// the largest column count the layout gives; a column beyond it would keep whatever stretch it
// had.
constexpr int kMostColumns = 5;
// The chosen option's picture: an effect's at 240 x 150 inset on black, a
// look's or companion's across the block at the timer pictures' height.
constexpr QSize kEffectPreview {240, 150};
constexpr int kNotchPreviewHeight = 122;
// Compared with the page width less the block's two 20 pixel margins, so the picture and its texts
// stand side by side from a page width of 540.
constexpr int kSideBySide = 500;

} // namespace

// The values fill EffectChoices by position, so their order must match its fields. EffectSwitchRow
// reads the settings through this too, which keeps the page and the switch rows in agreement.
EffectChoices EffectPickerPage::choices(const Preferences& p)
{
    return {p.focusLine(), p.focusLineOn(), p.companion(), p.companionOn(), p.screenEffect(), p.screenEffectOn(),
        p.screenEffectRandom()};
}

EffectPickerPage::EffectPickerPage(SettingsContext& context, EffectPicker picker, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , picker_(picker)
{
    // Read before the lists are built, because buildList() takes the tiles' hints and the random
    // sentence from it.
    words_ = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll_);
    inner_ = new QVBoxLayout(content);
    inner_->setContentsMargins(0, 0, 0, 0);
    inner_->setSpacing(0);
    scroll_->setWidget(content);
    outer_->addWidget(scroll_, 1);
    // The order matters: relayout() needs the block and the grids that these two calls make, and
    // refresh() needs the labels, the preview and the tiles.
    buildSelection();
    buildList();
    inner_->addStretch(1);
    relayout();
    refresh();

    if (context_.preferences)
        connect(context_.preferences, &Preferences::changed, this, &EffectPickerPage::refresh);
    if (context_.notifier) {
        // The words are a copy held by the page, so a change of mode has to fetch them again
        // before the texts are rewritten.
        connect(context_.notifier, &SettingsNotifier::modesChanged, this, [this] {
            words_ = context_.reminderWords ? context_.reminderWords() : std::nullopt;
            refresh();
        });
        connect(context_.notifier, &SettingsNotifier::displayOptionsChanged, this, &EffectPickerPage::refresh);
    }
    if (context_.screenRecording)
        connect(context_.screenRecording, &ScreenRecordingAccess::changed, this, &EffectPickerPage::refresh);
}

// Brings the tile pictures, and the random note if it is showing, up to date with the display and
// permission state. Without display options pictures may move, and without a recording service the
// permission counts as allowed.
void EffectPickerPage::refreshPictures()
{
    const bool still = context_.displayOptions && context_.displayOptions().reduceMotion;
    const ScreenRecordingStatus status
        = context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed;
    for (OptionPictureHost* picture : pictures_) {
        picture->setReduceMotion(still);
        picture->setScreenRecording(status);
    }
    // The cast gives null both when there is no note and when the note is the one for a single
    // effect, so only the random note is told.
    if (auto* note = qobject_cast<RandomScreenRecordingNote*>(note_))
        note->setReduceMotion(still);
}

// Makes, keeps or removes the recording note so that it fits the shown option. It runs on every
// refresh, so it replaces the widget only when what the note is about has changed.
void EffectPickerPage::placeNote(const EffectOption& shown)
{
    // A photo effect always has its note; random only while the
    // permission is missing.
    const ScreenRecordingStatus status
        = context_.screenRecording ? context_.screenRecording->status() : ScreenRecordingStatus::allowed;
    // Three states in one value: outer empty means no note, outer set with an empty inner means
    // the random note, and both set means the note for that effect.
    std::optional<std::optional<ScreenEffect>> wanted;
    if (context_.screenRecording) {
        if (const auto effect = shown.screenEffect(); effect && needsScreenRecording(*effect))
            wanted = effect;
        else if (shown.isRandom() && status != ScreenRecordingStatus::allowed)
            wanted = std::optional<ScreenEffect>();
    }
    // An unchanged wish keeps the present widget. Moving from one photo effect to another changes
    // the inner value, so the note is rebuilt for the new effect.
    if (wanted == noteFor_ && (note_ != nullptr) == wanted.has_value())
        return;
    // Destroying the widget also takes it out of texts_, and deleting null does nothing. The
    // pointer is cleared at once because the function may return before a new note is made.
    delete note_;
    note_ = nullptr;
    noteFor_ = wanted;
    if (!wanted)
        return;
    if (*wanted) {
        note_ = new ScreenRecordingNote(*context_.screenRecording, **wanted,
            {context_.services.perform, context_.openPrivacySettings}, selection_);
    } else {
        const bool still = context_.displayOptions && context_.displayOptions().reduceMotion;
        note_ = new RandomScreenRecordingNote(context_.services.perform, still, selection_);
    }
    // Above the stretch that keeps the texts at the top.
    texts_->insertWidget(texts_->count() - 1, note_);
}

// Creates the block with empty labels, which refresh() fills. The block is put in no layout here;
// relayout() does that once it knows whether the block is pinned.
void EffectPickerPage::buildSelection()
{
    // The block and its divider move together between pinned and scrolling.
    block_ = new QWidget(this);
    auto* blockLayout = new QVBoxLayout(block_);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    selection_ = new QWidget(block_);
    blockLayout->addWidget(selection_);
    auto* divider = new QFrame(block_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    blockLayout->addWidget(divider);
    selection_->setObjectName(QStringLiteral("currentSelection"));
    selection_->setAutoFillBackground(true);
    QPalette tinted = selection_->palette();
    QColor back = tinted.color(QPalette::Window);
    // A light background is darkened slightly and a dark one lightened, so the block stands out in
    // either theme: a grey of 250 becomes about 240, and a grey of 40 about 45.
    back = back.lightness() > 128 ? back.darker(104) : back.lighter(112);
    tinted.setColor(QPalette::Window, back);
    selection_->setPalette(tinted);
    auto* layout = new QVBoxLayout(selection_);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(2);
    layout->addWidget(heading(local("Current selection"), TextStyles::Style::title3, selection_));
    explanation_ = PaneSection::note({}, selection_);
    explanation_->setFont(TextStyles::font(TextStyles::Style::callout));
    layout->addWidget(explanation_);
    layout->addSpacing(10);
    const bool effects = picker_ == EffectPicker::screenEffect;
    // This direction is only a start for screen effects, since relayout() sets it again from the
    // width. The other pickers keep top to bottom for good.
    previewRow_ = new QBoxLayout(effects ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    previewRow_->setSpacing(effects ? 20 : 12);
    // Without preferences the random option stands in, and it stays, because refresh() returns
    // early in that case.
    const EffectOption shown = context_.preferences ? chosenOption(picker_, choices(*context_.preferences))
                                                    : EffectOption::random();
    preview_ = new OptionPictureView(context_, shown, picker_, selection_);
    preview_->setObjectName(QStringLiteral("chosenPicture"));
    preview_->host().setShowsSign(true);
    preview_->setLive(true);
    if (effects) {
        preview_->setFixedSize(kEffectPreview);
        preview_->setCornerRadius(16);
        preview_->setInset(6);
        preview_->setBorder(QColor(255, 255, 255, 31));
    } else {
        preview_->setFixedHeight(kNotchPreviewHeight);
        preview_->setCornerRadius(12);
    }
    // An effect's picture keeps its size at the top left; a look's or a
    // companion's spans the block.
    if (effects)
        previewRow_->addWidget(preview_, 0, Qt::AlignTop | Qt::AlignLeft);
    else
        previewRow_->addWidget(preview_);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(4);
    shownTitle_ = heading({}, TextStyles::Style::title2, selection_);
    shownTitle_->setObjectName(QStringLiteral("shownTitle"));
    texts_->addWidget(shownTitle_);
    shownDetail_ = PaneSection::note({}, selection_);
    shownDetail_->setFont(TextStyles::font(TextStyles::Style::callout));
    shownDetail_->setForegroundRole(QPalette::WindowText);
    texts_->addWidget(shownDetail_);
    shownNote_ = PaneSection::note({}, selection_);
    shownNote_->setFont(TextStyles::font(TextStyles::Style::callout));
    texts_->addWidget(shownNote_);
    // The stretch must stay the last item. With the three labels before it, it is item 3 of 4, and
    // placeNote() inserts at count - 1 = 3, just below the labels.
    texts_->addStretch(1);
    previewRow_->addLayout(texts_, 1);
    layout->addLayout(previewRow_);
}

// Builds one box per group, either with the random switch or with a grid of tiles. It runs once,
// as it only appends to the tile vectors.
void EffectPickerPage::buildList()
{
    auto* list = new QWidget(this);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 20, 6, 20);
    layout->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(heading(local(listTitle(picker_)), TextStyles::Style::title3, list));
    QLabel* click = PaneSection::note(local("Click one to use it."), list);
    click->setFont(TextStyles::font(TextStyles::Style::callout));
    titles->addWidget(click);
    layout->addLayout(titles);

    // The mode's own hint wins for companions and screen effects; looks use the picker's caption
    // whether or not there are words.
    const QString hint = [&] {
        if (words_ && picker_ == EffectPicker::companion)
            return words_->companionHint;
        if (words_ && picker_ == EffectPicker::screenEffect)
            return words_->screenEffectHint;
        return local(caption(picker_));
    }();
    const auto randomSentence = words_ ? std::optional(words_->randomSentence.toStdString()) : std::nullopt;
    for (const EffectGroup& group : groupsForMode(picker_, randomSentence)) {
        // Matches only a group whose single option is random. Random listed among other options
        // would get a tile, which is why the tile code below handles it as well.
        if (group.options == std::vector {EffectOption::random()}) {
            // The Random group is a switch, not a tile.
            auto* box = new PaneSection({}, list);
            random_ = new QCheckBox(local("Randomize screen effects"), box);
            randomDetail_ = PaneSection::note({}, box);
            box->addRow(random_);
            box->addRow(randomDetail_);
            // Fires for the user's flips alone, because refresh() blocks the switch's signals
            // while it sets the stored state.
            connect(random_, &QCheckBox::toggled, this, [this](bool on) {
                if (context_.services.perform)
                    context_.services.perform(AppCommand::plain(
                        on ? AppCommand::Kind::chooseRandomEffect : AppCommand::Kind::stopRandomEffect));
            });
            layout->addWidget(box);
            continue;
        }
        auto* box = new PaneSection({}, list);
        box->setObjectName(QString::fromStdString(group.id));
        if (group.title) {
            QLabel* title = heading(local(*group.title), TextStyles::Style::body, box);
            box->addRow(title);
            if (group.detail)
                box->addRow(PaneSection::note(local(*group.detail), box));
        }
        auto* gridHolder = new QWidget(box);
        auto* grid = new QGridLayout(gridHolder);
        grid->setContentsMargins(0, 4, 0, 4);
        grid->setSpacing(static_cast<int>(EffectPickerLayout::kGap));
        // The tiles are only collected here. They enter the grid in relayout(), which knows the
        // number of columns.
        Grid g {grid, {}};
        for (const EffectOption& option : group.options) {
            std::optional<EffectTile::TileTry> tryIt;
            // Only screen effects can be tried. The test also guarantees that a tile that is not
            // random has an effect to dereference in the next statement.
            if (picker_ == EffectPicker::screenEffect && (option.screenEffect() || option.isRandom())) {
                const AppCommand play = option.isRandom() ? AppCommand::plain(AppCommand::Kind::previewRandomEffect)
                                                          : AppCommand::previewScreenEffect(*option.screenEffect());
                tryIt = EffectTile::TileTry {local("Plays it now on this screen. Any click or key press ends it."),
                    [this, play] {
                        if (context_.services.perform)
                            context_.services.perform(play);
                    }};
            }
            auto* tile = new EffectTile(
                QString::fromStdString(option.id()), local(option.title()), hint, std::move(tryIt), gridHolder);
            tile->setAspect(picker_ == EffectPicker::look ? 3.0 : 1.6);
            // The tile's paint callback and pictures_ both keep this raw pointer, so the host must
            // live as long as the tile can paint.
            auto* picture = new OptionPictureHost(tile, option, picker_, context_.schedule);
            picture->setShowsSign(true);
            picture->setLive(true);
            // A grid of moving tiles draws at most 15 times a second.
            picture->setMostRate(PreviewTicker::Rate::fifteen);
            tile->setPicture([picture](QPainter& painter, const QRectF& box) { picture->paint(painter, box); });
            // These three vectors must grow together: refresh() marks tiles_[i] by comparing
            // options_[i] with the shown option.
            pictures_.push_back(picture);
            // The option is captured by value, since the loop's reference ends with the group
            // list.
            connect(tile, &EffectTile::clicked, this, [this, option] { choose(option); });
            tiles_.push_back(tile);
            options_.push_back(option);
            g.tiles.push_back(tile);
        }
        grids_.push_back(std::move(g));
        box->addRow(gridHolder);
        layout->addWidget(box);
    }
    inner_->addWidget(list);
}

// Gives null when no tile has the id, so callers have to test the result.
EffectTile* EffectPickerPage::tile(const QString& id) const
{
    for (EffectTile* t : tiles_)
        if (t->id() == id)
            return t;
    return nullptr;
}

QString EffectPickerPage::startAt() const
{
    if (!context_.preferences)
        return {};
    const EffectOption shown = chosenOption(picker_, choices(*context_.preferences));
    return shown.isRandom() ? QString() : QString::fromStdString(shown.id());
}

// Turns a click into a command, given the present choice and whether the effect is on. There may
// be no command, for a click that would change nothing. The refresh at the end is still needed,
// because a checkable button flips its own check mark when clicked.
void EffectPickerPage::choose(const EffectOption& option)
{
    if (!context_.preferences)
        return;
    const EffectChoices now = choices(*context_.preferences);
    const auto command = chooseCommand(picker_, option, chosenOption(picker_, now), isOn(picker_, now));
    if (command && context_.services.perform)
        context_.services.perform(*command);
    // A click that changes nothing leaves the selection as it was.
    refresh();
}

// Rewrites everything that depends on the settings, the words or the display state. It may run at
// any time and as often as needed, and without preferences it leaves the page as built.
void EffectPickerPage::refresh()
{
    if (!context_.preferences)
        return;
    const EffectChoices now = choices(*context_.preferences);
    const EffectOption shown = chosenOption(picker_, now);

    QString explanation = local(detail(picker_));
    if (words_) {
        switch (picker_) {
        case EffectPicker::look: explanation = words_->lineDetail; break;
        case EffectPicker::companion: explanation = words_->companionDetail; break;
        case EffectPicker::screenEffect: explanation = words_->screenEffectDetail; break;
        }
    }
    explanation_->setText(explanation);
    shownTitle_->setText(local(shown.title()));
    QString description = local(shown.detail());
    std::optional<QString> note;
    if (const auto stay = shown.stayNote())
        note = local(*stay);
    if (words_ && shown == EffectOption::line(OutlineLook::wick))
        description = words_->wickSummary;
    // Description and note get the same sentence on purpose, so the comparison below hides the
    // note and the sentence appears once.
    if (words_ && shown.isRandom())
        description = *(note = words_->randomSentence);
    shownDetail_->setText(description);
    shownNote_->setText(note.value_or(QString()));
    // Hidden when there is no note or when it would repeat the description.
    shownNote_->setVisible(note && *note != description);

    for (size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i]->setSelected(options_[i] == shown);
    preview_->setOption(shown);
    // The note is settled first, so that refreshPictures() speaks to the one now showing.
    placeNote(shown);
    refreshPictures();
    if (random_) {
        // Without the blocker, showing a stored change would emit toggled and send a command back
        // for it.
        const QSignalBlocker block(random_);
        random_->setChecked(now.screenEffectRandom);
        // The mode's sentence comes translated; the catalog's is a key.
        randomDetail_->setText(words_ ? words_->randomSentence : local(*EffectOption::random().stayNote()));
    }
}

// Applies the layout for the page's current size. Widgets are moved only when the pinning or the
// column count differs from the last run, so the many calls during a resize stay cheap.
void EffectPickerPage::relayout()
{
    const EffectPickerLayout next = EffectPickerLayout::at(picker_, width(), height());
    // laidOut_ is false on the first run only, which forces both moves even if the computed layout
    // equals the default one.
    const bool pinChanged = !laidOut_ || next.pinned != layout_.pinned;
    const bool columnsChanged = !laidOut_ || next.columns != layout_.columns;
    layout_ = next;
    laidOut_ = true;
    if (picker_ == EffectPicker::screenEffect)
        previewRow_->setDirection(width() - 40 >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (pinChanged) {
        // Pinned, the selection stands above the scroll view; else it scrolls
        // with the list.
        outer_->removeWidget(block_);
        // The block is in at most one of the two layouts, and removing a widget from a layout that
        // does not hold it does nothing, so there is no need to ask which. Inserting it at 0 then
        // puts it first and gives it the right parent.
        inner_->removeWidget(block_);
        if (layout_.pinned)
            outer_->insertWidget(0, block_);
        else
            inner_->insertWidget(0, block_);
    }
    if (columnsChanged) {
        for (Grid& g : grids_) {
            // All tiles leave the grid before any is put back, so no cell is held twice. With 4
            // columns, tile index 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
            for (EffectTile* t : g.tiles)
                g.layout->removeWidget(t);
            for (size_t i = 0; i < g.tiles.size(); ++i)
                g.layout->addWidget(g.tiles[i], static_cast<int>(i) / layout_.columns, static_cast<int>(i) % layout_.columns);
            // Empty columns keep their share, so a short row's tiles stay
            // as wide as a full row's.
            for (int c = 0; c < kMostColumns; ++c)
                g.layout->setColumnStretch(c, c < layout_.columns ? 1 : 0);
        }
    }
}

void EffectPickerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void EffectPickerPage::showEvent(QShowEvent* event)
{
    // The scroll waits for the event loop, as tile positions are not final while the page is being
    // shown. Passing this as context drops the call if the page is destroyed first.
    QWidget::showEvent(event);
    // Once laid out, bring the chosen tile into view.
    QTimer::singleShot(0, this, [this] {
        // With random chosen or no preferences the id is empty; when no tile is found the list
        // stays where it is.
        if (EffectTile* t = tile(startAt()))
            scroll_->ensureWidgetVisible(t, 0, 40);
    });
}

} // namespace quillet
