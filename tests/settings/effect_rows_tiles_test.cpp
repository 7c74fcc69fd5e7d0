// The effect switch and choice rows, the tiles and the picture try button
// on real (offscreen) windows, over a throwaway store and a recorder in
// place of the program's commands.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "platform/fake/fake_window_visibility.h"
#include "platform/fake/manual_schedule.h"
#include "previews/preview_ticker.h"
#include "settings/effect_choice_row.h"
#include "settings/effect_switch_row.h"
#include "settings/effect_tile.h"
#include "settings/picture_try_button.h"
#include "settings/row_thumbnail.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using P = EffectPicker;

// RowRig sets this as the window's highlight colour and accentRun measures against it, so both
// sides of the outline test have to share the one constant.
const QColor kAccent(0, 122, 255);

// The window is declared after the store, clock and visibility, so it is destroyed before them,
// and the widgets shown in it go while those still exist. The perform lambda holds this, so a rig
// must stay where it was built.
struct RowRig {
    RowRig()
    {
        context = rig.context();
        context.services.perform = [this](const AppCommand& c) {
            performed.push_back(c);
            // Recording comes first and happens either way. With applies left false the store
            // keeps its value, which lets a test see what a row does when its command has no
            // effect.
            if (applies)
                apply(c);
        };
        context.schedule = clock.schedule();
        window.resize(480, 200);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Highlight, kAccent);
        window.setPalette(palette);
        ticker = new PreviewTicker(&window, visibility);
    }

    // Writes straight to the preferences and records nothing, so a test can also call it to stand
    // for a change made elsewhere. Kinds other than these three leave the store as it is.
    void apply(const AppCommand& c)
    {
        using K = AppCommand::Kind;
        if (c.kind == K::setLineOn)
            rig.preferences.setFocusLineOn(c.flag());
        if (c.kind == K::setCompanionOn)
            rig.preferences.setCompanionOn(c.flag());
        if (c.kind == K::setScreenEffectOn)
            rig.preferences.setScreenEffectOn(c.flag());
    }

    template <class W>
    W* show(W* widget, int width, int height)
    {
        // Parenting comes before window.show(): a child added to a window already on screen stays
        // hidden until shown itself. One rig therefore suits one widget. The window owns it from
        // here, and the caller gets it back under its own type.
        widget->setParent(&window);
        widget->setGeometry(0, 0, width, height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        return widget;
    }

    SettingsRig rig;
    ManualSchedule clock;
    FakeWindowVisibility visibility;
    SettingsContext context;
    std::vector<AppCommand> performed;
    bool applies = false;
    QWidget window;
    PreviewTicker* ticker = nullptr;
};

bool storedOn(const Preferences& p, P picker)
{
    switch (picker) {
    case P::look: return p.focusLineOn();
    case P::companion: return p.companionOn();
    case P::screenEffect: return p.screenEffectOn();
    }
    // Reached only for a picker that no case names.
    return false;
}

TEST(EffectSwitchRow, AFlipSendsOneCommandAndTheSwitchShowsTheStore)
{
    struct Case {
        P picker;
        // A pointer to the factory rather than a ready command, because the value to send depends
        // on what the store holds when the round starts.
        AppCommand (*command)(bool);
    };
    const Case cases[] = {
        {P::look, AppCommand::setLineOn},
        {P::companion, AppCommand::setCompanionOn},
        {P::screenEffect, AppCommand::setScreenEffectOn},
    };
    for (const Case& c : cases) {
        for (const bool applies : {false, true}) {
            SCOPED_TRACE(std::string(toString(c.picker)) + (applies ? " applied" : " ignored"));
            // A new rig each round, so the store and the recorded commands start fresh and no flip
            // carries over into the next case.
            RowRig r;
            r.applies = applies;
            auto* row = r.show(new EffectSwitchRow(r.context, c.picker, QStringLiteral("Switch")), 300, 40);
            const bool before = storedOn(r.rig.preferences, c.picker);
            EXPECT_EQ(row->toggle()->isChecked(), before);
            row->toggle()->click();
            // Comparing the whole list also catches a second command, such as one sent by the
            // switch being set back to the stored value.
            EXPECT_EQ(r.performed, std::vector {c.command(!before)});
            EXPECT_EQ(EffectSwitchRow::command(c.picker, !before), c.command(!before));
            // Only a command that changed the store moves the switch.
            EXPECT_EQ(row->toggle()->isChecked(), applies ? !before : before);
            // A change made elsewhere shows too.
            r.apply(c.command(before));
            // In the applied round this is a real change from !before back to before. In the
            // ignored round the store already holds before, so the switch must simply stay put.
            EXPECT_EQ(row->toggle()->isChecked(), before);
        }
    }
}

TEST(EffectChoiceRow, ShowsAndAnnouncesTheChosenOptionAndOpensItsPicker)
{
    RowRig r;
    std::vector<P> opened;
    auto* row = r.show(new EffectChoiceRow(r.context, P::screenEffect, QStringLiteral("Choose Effect"),
                           [&](P picker) { opened.push_back(picker); }),
        480, 40);
    row->resize(480, row->sizeHint().height());
    EXPECT_GE(row->sizeHint().height(), EffectChoiceRow::kMinHeight);
    EXPECT_EQ(row->value(), "Snowfall");
    // Fetched once and kept across the change of effect below, so the later check of its value
    // shows that the text is read afresh and not fixed at creation.
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Button);
    EXPECT_EQ(a11y->text(QAccessible::Name), "Choose Effect");
    EXPECT_EQ(a11y->text(QAccessible::Value), "Snowfall");
    EXPECT_EQ(a11y->text(QAccessible::Description), "Opens the choices");

    r.rig.preferences.setScreenEffect(ScreenEffect::wildfire);
    EXPECT_EQ(row->value(), "Wildfire");
    EXPECT_EQ(a11y->text(QAccessible::Value), "Wildfire");
    EXPECT_EQ(row->thumbnail().option(), EffectOption::screen(ScreenEffect::wildfire));

    QTest::mouseClick(row, Qt::LeftButton, {}, row->capsuleRect().center().toPoint());
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    QTest::keyClick(row, Qt::Key_Space);
    // One entry each for the click, Return and Space. The extra parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(opened, (std::vector {P::screenEffect, P::screenEffect, P::screenEffect}));

    // With a detail both texts show, and the capsule keeps clear of them.
    row->setDetail(QStringLiteral("Stays through the break. Press Esc to clear it."));
    EXPECT_TRUE(row->detailLabel()->isVisibleTo(row));
    EXPECT_EQ(row->detail(), "Stays through the break. Press Esc to clear it.");
    // QRect's right() is the label's last pixel column, not the one after it, so the two may touch
    // but not overlap.
    EXPECT_LE(row->detailLabel()->geometry().right(), row->capsuleRect().left());
}

TEST(EffectChoiceRow, OnlyTheRandomThumbnailMoves)
{
    RowRig r;
    auto* row = r.show(new EffectChoiceRow(r.context, P::screenEffect, QStringLiteral("Choose Effect"), {}), 480, 40);
    // Made live while a still effect is chosen, so the later switch to random has to start the
    // movement without another setLive call.
    row->setLive(true);
    settle();
    EXPECT_FALSE(r.ticker->isSubscribed(row)) << "a screen effect's thumbnail is still";
    EXPECT_FALSE(row->thumbnail().host().isStepPending());

    r.rig.preferences.setScreenEffectRandom(true);
    EXPECT_EQ(row->value(), "Random");
    EXPECT_TRUE(row->thumbnail().host().isStepPending());
    // The starting step is read and not assumed; only the difference after the clock moves
    // matters.
    const int step = row->thumbnail().host().picture().step();
    // Manual time, so nothing really waits. The 2.5 seconds must hold one step but not two, or the
    // exact step + 1 below fails.
    r.clock.advanceSeconds(2.5);
    EXPECT_EQ(row->thumbnail().host().picture().step(), step + 1);
    // The random choice is still stored here, so it is the live flag alone that ends the pending
    // step.
    row->setLive(false);
    EXPECT_FALSE(row->thumbnail().host().isStepPending());
}

struct TileRig : RowRig {
    EffectTile* tile(bool tryIt, bool selected = false)
    {
        // Left empty when tryIt is false, and the tile then has no try button.
        std::optional<EffectTile::TileTry> tries;
        if (tryIt)
            tries = EffectTile::TileTry {QStringLiteral("Plays it now."), [this] { ++triesRun; }};
        auto* made = new EffectTile(QStringLiteral("screen.snowfall"), QStringLiteral("Snowfall"),
            QStringLiteral("Starts as a focus ends"), std::move(tries));
        // A flat mid grey is far from both colours the render helpers look for: its channels
        // differ from the accent by 128 + 6 + 127 = 261, and its lightness of 128 is well under
        // the 240 that counts as white.
        made->setPicture([](QPainter& painter, const QRectF& box) { painter.fillRect(box, QColor(128, 128, 128)); });
        made->setSelected(selected);
        connect(made);
        return show(made, 160, made->heightForWidth(160));
    }
    void connect(EffectTile* t) { QObject::connect(t, &EffectTile::clicked, [this] { ++picks; }); }

    int picks = 0;
    int triesRun = 0;
};

TEST(EffectTile, PictureAndTitlePickAndTryItOnlyTries)
{
    for (const bool tryIt : {false, true}) {
        SCOPED_TRACE(tryIt ? "with try" : "without try");
        TileRig r;
        EffectTile* t = r.tile(tryIt);
        EXPECT_EQ(t->tryButton() != nullptr, tryIt);
        QTest::mouseClick(t, Qt::LeftButton, {}, t->pictureRect().center().toPoint());
        EXPECT_EQ(r.picks, 1);
        // Aimed at the title's left end, not its centre, as the try button can share the title's
        // height.
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(8, int(t->titleRect().center().y())));
        EXPECT_EQ(r.picks, 2);
        if (tryIt) {
            QTest::mouseClick(t->tryButton(), Qt::LeftButton);
            EXPECT_EQ(r.triesRun, 1);
            EXPECT_EQ(r.picks, 2) << "trying never picks";
            EXPECT_EQ(t->tryButton()->text(), "Try It");
            EXPECT_EQ(t->tryButton()->accessibleName(), "Try It, Snowfall");
            EXPECT_EQ(t->tryButton()->toolTip(), "Plays it now.");
            // The button's top is no lower than the title's bottom, so it does not sit on a
            // separate row beneath.
            EXPECT_GE(t->titleRect().bottom(), t->tryButton()->geometry().top());
        }
        // A click never unselects: the page decides.
        EXPECT_FALSE(t->isSelected());
    }
}

TEST(EffectTile, ReadsItsNameHintAndSelection)
{
    TileRig r;
    EffectTile* t = r.tile(true, true);
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(t);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), "Snowfall");
    EXPECT_EQ(a11y->text(QAccessible::Description), "Starts as a focus ends");
    EXPECT_TRUE(a11y->state().selectable);
    EXPECT_TRUE(a11y->state().selected);
    t->setSelected(false);
    EXPECT_FALSE(a11y->state().selected);
}

// The accent's run in from the picture's left edge, halfway down.
int accentRun(EffectTile* tile)
{
    const QImage image = renderWidget(*tile, Qt::white);
    const qreal dpr = image.devicePixelRatio();
    // Positions are scaled up to image pixels here and the run is scaled back at the end, so the
    // result is in widget units at any pixel ratio.
    const int y = int(tile->pictureRect().center().y() * dpr);
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The summed channel difference lets slightly blended edge pixels count. White differs by
        // 255 + 133 + 0 = 388 and ends the run. The scan starts at column 0, so a first pixel of
        // another colour gives 0.
        if (std::abs(c.red() - kAccent.red()) + std::abs(c.green() - kAccent.green()) + std::abs(c.blue() - kAccent.blue()) > 60)
            break;
        ++run;
    }
    return int(run / dpr);
}

// White pixels of the check mark in the top-left corner.
int checkWhite(EffectTile* tile)
{
    const QImage image = renderWidget(*tile, Qt::white);
    int white = 0;
    // Covers 18 by 18 pixels, from 8 to 25 each way, so the count lies between 0 and 324.
    for (int y = 8; y < 26; ++y)
        for (int x = 8; x < 26; ++x)
            white += image.pixelColor(x, y).lightness() > 240;
    return white;
}

TEST(EffectTile, TheSelectedOutlineIsAThickAccentLineWithACheck)
{
    // Each tile gets its own rig, since show() puts every widget at the window's origin and two in
    // one window would overlap.
    TileRig selectedRig, plainRig;
    EffectTile* selected = selectedRig.tile(false, true);
    EffectTile* plain = plainRig.tile(false, false);
    EXPECT_GE(accentRun(selected), 4);
    EXPECT_LE(accentRun(selected), 5);
    EXPECT_LE(accentRun(plain), 1);
    EXPECT_GT(checkWhite(selected), 10);
    // The render's background is white too, so a zero also shows that the grey picture covers the
    // whole sampled square.
    EXPECT_EQ(checkWhite(plain), 0);
    saveRender(renderWidget(*selected, Qt::white), QStringLiteral("effect-tile-selected"));
}

TEST(EffectTile, AGivenHeightWinsOverTheAspect)
{
    TileRig r;
    EffectTile* t = r.tile(false);
    // Height is width over aspect: 200 / 1.6 = 125.
    t->setAspect(1.6);
    t->resize(200, t->heightForWidth(200));
    EXPECT_DOUBLE_EQ(t->pictureRect().height(), 125);
    t->setPictureHeight(50);
    EXPECT_DOUBLE_EQ(t->pictureRect().height(), 50);
    // The new aspect must not show while a height is given, yet it has to be remembered: once the
    // height is cleared, the picture is 200 / 3 high.
    t->setAspect(3);
    EXPECT_DOUBLE_EQ(t->pictureRect().height(), 50);
    // At this width the aspect would give 300 / 3 = 100, so the 50 shows that the given height
    // also rules the layout's request.
    EXPECT_EQ(t->heightForWidth(300), 50 + EffectTile::kTitleGap + QFontMetrics(t->font()).height());
    t->setPictureHeight(std::nullopt);
    EXPECT_NEAR(t->pictureRect().height(), 200.0 / 3, 1e-9);
    // A tile of no width has a picture of no height.
    EXPECT_EQ(t->heightForWidth(0), EffectTile::kTitleGap + QFontMetrics(t->font()).height());
}

TEST(EffectTile, ATitleShrinksToFourFifthsBeforeItIsCut)
{
    QFont font;
    font.setPixelSize(20);
    const QString title = QStringLiteral("Companion during a focus");
    // Widths are taken relative to the measured title, so the cases hold whichever font the
    // machine supplies.
    const double full = QFontMetricsF(font).horizontalAdvance(title);
    struct Case {
        double width;
        double lowest;
        double highest;
    };
    // The first width fits at 20. The second needs about 20 * 0.9 = 18. The third would need 10,
    // but stops at the floor of 20 * 4 / 5 = 16.
    const Case cases[] = {{full + 1, 20, 20}, {full * 0.9, 16, 18.5}, {full * 0.5, 16, 16}};
    for (const Case& c : cases) {
        const QFont fitted = EffectTile::fittedFont(font, title, c.width);
        // pixelSize() is a whole number, so the limit of 18.5 admits 18 and not 19. It is -1 for a
        // font sized in points, which would fail here.
        EXPECT_GE(fitted.pixelSize(), c.lowest) << c.width;
        EXPECT_LE(fitted.pixelSize(), c.highest) << c.width;
    }
}

TEST(PictureTryButton, PerformsItsCommandFromItsShapeOnly)
{
    RowRig r;
    auto* button = r.show(new PictureTryButton(AppCommand::previewScreenEffect(ScreenEffect::snowfall),
                              QStringLiteral("Plays on this screen. Any click or key press ends it."),
                              r.context.services.perform),
        200, 60);
    // Drops the 200 by 60 given by show(), so the shape and its margin are measured at the
    // button's own size.
    button->resize(button->sizeHint());
    EXPECT_EQ(button->text(), "Try it");
    EXPECT_EQ(button->toolTip(), "Plays on this screen. Any click or key press ends it.");
    EXPECT_EQ(button->shapeRect().height(), PictureTryButton::kHeight);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(r.performed.empty()) << "the shadow's margin takes no clicks";
    // With no position given, QTest clicks the widget's centre, which lies on the shape.
    QTest::mouseClick(button, Qt::LeftButton);
    button->setCommand(AppCommand::plain(AppCommand::Kind::previewRandomEffect));
    QTest::mouseClick(button, Qt::LeftButton);
    // The order matters: the first click sent the command from construction, the second the one
    // set in between.
    EXPECT_EQ(r.performed, (std::vector {AppCommand::previewScreenEffect(ScreenEffect::snowfall),
                               AppCommand::plain(AppCommand::Kind::previewRandomEffect)}));

    // The shadow falls below the shape: darker under it than over it.
    const QImage image = renderWidget(*button, Qt::white);
    const QRectF shape = button->shapeRect();
    const int x = int(shape.center().x());
    const int above = image.pixelColor(x, int(shape.top()) - 3).lightness();
    const int below = image.pixelColor(x, int(shape.bottom()) + 3).lightness();
    EXPECT_LT(below, above - 10);
    EXPECT_GT(above, 200);
    // The fill is the dark grey (a little lighter under the pointer).
    const int fill = image.pixelColor(int(shape.left()) + 6, int(shape.center().y())).red();
    EXPECT_GE(fill, 57);
    EXPECT_LE(fill, 71);
}

TEST(PictureTryButton, OurBlurSpreadsAndKeepsItsWeight)
{
    // The odd size gives a true middle pixel at 20. The square runs from 15 to 25, so its weight
    // is 11 * 11 * 255 = 30855, with 15 empty pixels on each side for the blur to spread into.
    QImage alpha(41, 41, QImage::Format_Alpha8);
    alpha.fill(0);
    for (int y = 15; y < 26; ++y)
        for (int x = 15; x < 26; ++x)
            alpha.scanLine(y)[x] = 255;
    auto sum = [](const QImage& a) {
        long total = 0;
        // Read row by row because QImage pads each scan line to a multiple of four bytes: 41
        // pixels take 44.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                total += a.constScanLine(y)[x];
        return total;
    };
    const long before = sum(alpha);
    PictureTryButton::blurAlpha(alpha, 4);
    // Three percent allows for rounding, about 926 of the 30855.
    EXPECT_NEAR(double(sum(alpha)), double(before), before * 0.03);
    EXPECT_LT(alpha.constScanLine(20)[20], 255);
    // Column 9 is six pixels outside the square's first column.
    EXPECT_GT(alpha.constScanLine(20)[9], 0) << "spread past the square";
    EXPECT_EQ(alpha.constScanLine(0)[0], 0);
    // Symmetric about the middle.
    EXPECT_NEAR(alpha.constScanLine(20)[12], alpha.constScanLine(20)[28], 2);
    // Nothing is checked afterwards; the call only has to return when the radius is not a number.
    PictureTryButton::blurAlpha(alpha, std::nan(""));
}

} // namespace
} // namespace quillet
