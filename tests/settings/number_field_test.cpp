/*
 * Sends key events and clicks to a number field and compares the text in its box, the numbers
 * given to its write callback and its committed value. Typed digits stay uncommitted until Return,
 * an arrow key, a stepper, a loss of focus or hiding the window commits them, held within the
 * range. Esc or a value set from outside drops them instead.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

#include "settings/minutes_row.h"
#include "settings/number_field.h"

namespace quillet {
namespace {

// The window owns the field and the second line edit as Qt children, so the raw pointers are valid
// while it lives. The write callback captures this, so a Rig has to stay where it was built.
struct Rig {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    NumberField* field = nullptr;
    QLineEdit* elsewhere = nullptr;
    std::vector<int> writes;

    Rig(NumberRange range, int value, NumberField::Unit unit = NumberField::Unit::minutes)
    {
        auto* layout = new QVBoxLayout(window.get());
        field = new NumberField("Focus", range, unit, value, [this](int v) { writes.push_back(v); }, window.get());
        elsewhere = new QLineEdit(window.get());
        layout->addWidget(field);
        layout->addWidget(elsewhere);
        window->show();
        window->activateWindow();
        // Focus changes reach the widgets only in an active window, and the cases that commit on
        // leaving the box depend on them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->box()->setFocus();
        // With the old number selected, the first typed key replaces it instead of adding to it.
        field->box()->selectAll();
    }
    QString text() const { return field->box()->text(); }
};

TEST(NumberField, KeysCommitTypedNumbersWithinTheRange)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> act;
        QString box;
        std::vector<int> writes;
    };
    auto type = [](const char* digits) { return [digits](Rig& r) { QTest::keyClicks(r.field->box(), digits); }; };
    // Both actions are copied into the result, which therefore outlives the arguments and can
    // itself be chained again.
    auto then = [](std::function<void(Rig&)> a, std::function<void(Rig&)> b) {
        return [a, b](Rig& r) {
            a(r);
            b(r);
        };
    };
    auto key = [](Qt::Key k) { return [k](Rig& r) { QTest::keyClick(r.field->box(), k); }; };
    auto leave = [](Rig& r) { r.elsewhere->setFocus(); };
    // Each case starts from 25 with a range of 5 to 120. "1.000" loses its dot and commits 100,
    // not 120, because the box holds just three digits. Stepping goes from the typed number: 50
    // and Up gives a single write of 51. Typing 5 and Down stays at 5 but still writes, since 25
    // was committed before, while typing 25 again writes nothing.
    const Case cases[] = {
        {"garbage keeps its digits", type("abc7x"), "7", {}},
        {"over the top", then(type("1234"), key(Qt::Key_Return)), "120", {120}},
        {"below the bottom", then(type("0"), key(Qt::Key_Return)), "5", {5}},
        {"negative", then(type("-30"), key(Qt::Key_Return)), "30", {30}},
        {"locale digits", then(type("1.000"), key(Qt::Key_Return)), "100", {100}},
        {"empty", then(key(Qt::Key_Backspace), key(Qt::Key_Return)), "25", {}},
        {"same value", then(type("25"), key(Qt::Key_Return)), "25", {}},
        {"up from typed", then(type("50"), key(Qt::Key_Up)), "51", {51}},
        {"down at the bottom", then(type("5"), key(Qt::Key_Down)), "5", {5}},
        {"stepper from typed", then(type("50"), [](Rig& r) { r.field->upButton()->click(); }), "51", {51}},
        {"stepper down", [](Rig& r) { r.field->downButton()->click(); }, "24", {24}},
        {"focus loss commits", then(type("40"), leave), "40", {40}},
        {"esc reverts and the focus loss writes nothing", then(then(type("99"), key(Qt::Key_Escape)), leave), "25", {}},
        {"hiding commits", then(type("60"), [](Rig& r) { r.window->hide(); }), "60", {60}},
    };
    for (const Case& c : cases) {
        Rig rig({5, 120}, 25);
        c.act(rig);
        EXPECT_EQ(rig.text(), c.box) << c.name;
        EXPECT_EQ(rig.writes, c.writes) << c.name;
        EXPECT_EQ(rig.field->value(), c.writes.empty() ? 25 : c.writes.back()) << c.name;
    }
}

TEST(NumberField, EscClearsTheFocusAndLeavesNoDigitsForLater)
{
    Rig rig({5, 120}, 25);
    QTest::keyClicks(rig.field->box(), "99");
    QTest::keyClick(rig.field->box(), Qt::Key_Escape);
    EXPECT_FALSE(rig.field->box()->hasFocus());
    // Hiding commits digits that are still pending, so an empty list of writes proves that Esc
    // dropped them.
    rig.window->hide();
    EXPECT_TRUE(rig.writes.empty());
}

TEST(NumberField, AnOutsideChangeReplacesUncommittedDigits)
{
    Rig rig({5, 120}, 25);
    QTest::keyClicks(rig.field->box(), "99");
    rig.field->setValue(45);
    EXPECT_EQ(rig.text(), "45");
    // The box now holds the committed 45, so Return finds no difference and the callback stays
    // silent.
    QTest::keyClick(rig.field->box(), Qt::Key_Return);
    EXPECT_TRUE(rig.writes.empty());
    EXPECT_EQ(rig.field->value(), 45);
}

TEST(NumberField, TheRoundsWordFollowsTheCommittedValue)
{
    Rig rig({1, 16}, 1, NumberField::Unit::rounds);
    EXPECT_EQ(rig.field->unitLabel()->text(), "round");
    QTest::keyClicks(rig.field->box(), "3");
    EXPECT_EQ(rig.field->unitLabel()->text(), "round");
    QTest::keyClick(rig.field->box(), Qt::Key_Return);
    EXPECT_EQ(rig.field->unitLabel()->text(), "rounds");
    // The number is above 16, so Return writes the top of the range.
    QTest::keyClicks(rig.field->box(), "99");
    QTest::keyClick(rig.field->box(), Qt::Key_Return);
    EXPECT_EQ(rig.writes, (std::vector<int> {3, 16}));
    EXPECT_EQ(rig.field->box()->width(), 52);
}

TEST(NumberField, MinutesRowLabelsTheFieldInMinutes)
{
    int stored = 0;
    MinutesRow row("Pause after", 1, 60, 3, [&](int v) { stored = v; });
    EXPECT_EQ(row.title(), "Pause after");
    EXPECT_EQ(row.field()->unitLabel()->text(), "min");
    EXPECT_EQ(row.field()->box()->accessibleName(), "Pause after");
    // Text set this way sends no key events, so it is committed by a direct call; 90 is then held
    // to 60.
    row.field()->box()->setText("90");
    row.field()->commitText();
    EXPECT_EQ(stored, 60);
}

} // namespace
} // namespace quillet
