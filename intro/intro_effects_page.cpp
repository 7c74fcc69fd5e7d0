/*
 * Builds the effects page and keeps it in step with its sources. Clicks leave through actions_ and
 * the login choice through state_; a click on a tile does not mark it here, the mark follows when
 * refresh() reads the chosen effect back. refresh() runs from the watch callback, from appeared()
 * and showEvent(), and at the end of restyle(), so it has to bear being called again and again.
 */
#include "intro/intro_effects_page.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/intro_effects_grid.h"
#include "intro/intro_capsule_button.h"
#include "intro/intro_effects_page_tile.h"
#include "intro/intro_state.h"
#include "intro/welcome_switch.h"
#include "notch/text_styles.h"

namespace quillet {

// The watch and restyle() come last because both lead to refresh(), which uses tiles_ and notice_.
// The widget pointers have no initial value in the class, so nothing may touch them before they
// are made here.
IntroEffectsPage::IntroEffectsPage(
    IntroState& state, const IntroEnvironment& environment, IntroActions actions, QWidget* parent)
    : IntroPage(state, environment, parent), actions_(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header_ = makeText(tr("Pick your effect"), TextStyles::font(TextStyles::Style::title2, QFont::DemiBold), this);
    header_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    header_->setAccessibleName(header_->text());
    header->addWidget(header_);
    // With work at 25 and rest at 5 this reads "25 min focus, 5 min break".
    times_ = makeText(tr("%1 min focus").arg(environment.times.work) + QStringLiteral(", ")
            + tr("%1 min break").arg(environment.times.rest),
        TextStyles::font(TextStyles::Style::body), this);
    times_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    header->addWidget(times_);
    column->addLayout(header);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* grid = new QWidget(scroll_);
    grid->setAutoFillBackground(false);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(10);
    cells->setVerticalSpacing(8);
    const auto& order = IntroEffectsGrid::tiles();
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* tile = new IntroEffectsPageTile(order[i], grid);
        // Tiles fill row by row: the quotient is the row and the remainder the column. With two
        // columns, index 5 would sit in row 2, column 1, both counted from 0.
        const int row = int(i) / IntroEffectsGrid::kColumns;
        cells->addWidget(tile, row, int(i) % IntroEffectsGrid::kColumns);
        connect(tile, &IntroEffectsPageTile::picked, this, [this](ScreenEffect effect) {
            // The actions may be left empty, and calling an empty std::function throws, hence the
            // test before each call.
            if (actions_.pick)
                actions_.pick(effect);
        });
        connect(tile, &IntroEffectsPageTile::tried, this, [this](ScreenEffect effect) {
            if (actions_.tryIt)
                actions_.tryIt(effect);
        });
        tiles_.push_back(tile);
    }
    // The row after the last tile row takes the spare height, so the tiles stay together at the
    // top instead of spreading out. This needs kRows to cover all the tiles.
    cells->setRowStretch(IntroEffectsGrid::kRows, 1);
    scroll_->setWidget(grid);
    column->addWidget(scroll_, 1);

    auto* loginRow = new QHBoxLayout;
    loginRow->setSpacing(8);
    login_ = new WelcomeSwitch(tr("Open at login"), this);
    login_->setChecked(state_.openAtLogin());
    loginRow->addWidget(login_, 0, Qt::AlignVCenter);
    loginLabel_ = makeText(tr("Open at login"), TextStyles::font(TextStyles::Style::body), this);
    loginLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    loginLabel_->setBuddy(login_);
    loginRow->addWidget(loginLabel_, 0, Qt::AlignVCenter);
    loginRow->addStretch(1);
    column->addLayout(loginRow);
    connect(login_, &QAbstractButton::toggled, this, [this](bool on) { state_.setOpenAtLogin(on); });
    // This does not loop with the connection above: toggled is emitted only when the checked state
    // really changes, so writing back the same value ends the round.
    connect(&state_, &IntroState::changed, this, [this] { login_->setChecked(state_.openAtLogin()); });

    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    done_ = new IntroCapsuleButton(tr("Done"), this);
    done_->setProminent(true);
    doneRow->addWidget(done_);
    column->addLayout(doneRow);
    connect(done_, &IntroCapsuleButton::clicked, this, [this] {
        if (actions_.done)
            actions_.done();
    });

    notice_ = makeText(tr("Quillet collects anonymous usage data, like which effects you use, to get better. Turn it "
                          "off any time in Settings › Telemetry."),
        TextStyles::font(TextStyles::Style::footnote), this);
    notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(notice_);

    if (environment_.effectsPage.watch)
        environment_.effectsPage.watch(this, [this] { refresh(); });
    restyle();
}

void IntroEffectsPage::appeared()
{
    // Tells assistive tools to treat the header as focused, without moving the keyboard focus.
    QAccessibleEvent event(header_, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
    refresh();
}

void IntroEffectsPage::showEvent(QShowEvent* event)
{
    IntroPage::showEvent(event);
    // A page put up in a window not shown yet tells of its notice now.
    refresh();
}

void IntroEffectsPage::restyle()
{
    const IntroColours c = colours();
    tint(header_, c.headline());
    tint(loginLabel_, c.headline());
    // The line colour, also under Increase Contrast.
    const IntroColours plainLine {c.dark, false};
    // With contrast forced off, line() keeps its tint here; for notice_ below it follows the real
    // setting.
    tint(times_, plainLine.line());
    tint(notice_, c.line());
    login_->setTint(c.accentStart());
    done_->setColours(c);
    for (IntroEffectsPageTile* tile : tiles_) {
        tile->setColours(c);
        tile->setStill(reduceMotion());
    }
    refresh();
}

void IntroEffectsPage::refresh()
{
    const auto& sources = environment_.effectsPage;
    // A missing source counts as the outer none, effects off, and not as the inner none, which
    // stands for random.
    const auto chosen = IntroEffectsGrid::chosen(sources.afterFocusEffect ? sources.afterFocusEffect() : std::nullopt);
    for (IntroEffectsPageTile* tile : tiles_)
        tile->setChosen(chosen == tile->effect());
    const bool due = sources.usageNoticeDue && sources.usageNoticeDue();
    // The test below runs left to right, so noticeTold_ is spent only when the notice is due and
    // the page is visible. In the constructor the page is not visible yet, and the refresh from
    // showEvent() does the telling. The flag is set before noticeShown() is called, so a refresh
    // set off by that call does not tell twice.
    notice_->setVisible(due);
    // The notice counts as shown once it is up on screen, and only once.
    if (due && isVisible() && !std::exchange(noticeTold_, true) && sources.noticeShown)
        sources.noticeShown();
}

} // namespace quillet
