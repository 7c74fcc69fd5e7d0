/*
 * Checks the update window through the widgets a user would see. Each test shows something in the
 * window, then finds labels and buttons by their text, so changed wording breaks these tests.
 * Answers come back through the callback given to `showFound`.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "updates/update_window.h"

namespace quillet {
namespace {

// Returns null when no button has exactly this text, so check the result before using it.
QPushButton* buttonNamed(QWidget* window, const QString& text)
{
    for (auto* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QStringList labels(QWidget* window)
{
    QStringList texts;
    for (auto* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(UpdateWindow, OffersTheUpdateWithItsNotesAsPlainText)
{
    const struct {
        const char* button;
        UpdateEngine::Presenter::Choice choice;
    } cases[] = {
        {"Install Update", UpdateEngine::Presenter::Choice::install},
        {"Remind Me Later", UpdateEngine::Presenter::Choice::later},
        {"Skip This Version", UpdateEngine::Presenter::Choice::skip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new window for each row, because a choice ends the offer.
        UpdateWindow window;
        UpdateItem item;
        item.version = "1.5.0";
        item.notes = "<img src=\"file:///etc/passwd\"> Faster breaks.";
        // Collects the answers in a list and not in a single variable, so that a second call of
        // the callback would be noticed.
        std::vector<UpdateEngine::Presenter::Choice> chosen;
        window.showFound(item, "1.4.0", true, [&](auto choice) { chosen.push_back(choice); });
        QDialog* dialog = window.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Software Update"));
        EXPECT_TRUE(labels(dialog).contains(QStringLiteral("Quillet 1.5.0 is available. You have 1.4.0.")));
        auto* notes = dialog->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(notes);
        // The notes come from the feed, and the markup must appear as typed. Rendered as rich
        // text, the tag would be missing from this text and could name a local file to load.
        EXPECT_EQ(notes->toPlainText().toStdString(), item.notes);
        ASSERT_TRUE(buttonNamed(dialog, "Install Update"));
        EXPECT_TRUE(buttonNamed(dialog, "Install Update")->isDefault());
        QPushButton* button = buttonNamed(dialog, c.button);
        ASSERT_TRUE(button);
        button->click();
        // Closing after the choice must not count as a second one.
        if (window.dialog())
            window.dialog()->close();
        EXPECT_EQ(chosen, std::vector {c.choice});
    }
}

TEST(UpdateWindow, SaysWhereADownloadedUpdateIs)
{
    UpdateWindow window;
    window.showDownloaded("/home/u/Downloads/Quillet-1.5.0-x86_64.tar.gz");
    ASSERT_TRUE(window.dialog());
    EXPECT_TRUE(labels(window.dialog()).contains(QStringLiteral("/home/u/Downloads/Quillet-1.5.0-x86_64.tar.gz")));
    EXPECT_TRUE(buttonNamed(window.dialog(), "Show in Folder"));
    // The same window object now shows another message, so its dialog is asked for afresh.
    window.showUpToDate("1.4.0");
    EXPECT_TRUE(labels(window.dialog()).contains(QStringLiteral("Quillet 1.4.0 is the newest version.")));
}

} // namespace
} // namespace quillet
