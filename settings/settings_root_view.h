// The whole content of the settings window: a searchable sidebar of the
// panes beside the place shown, with Back and Forward above it. The page is
// built anew whenever the place changes; picker and chime pages slide in
// from the trailing side (still under Reduce Motion), panes never move.
// Keeps the window's title and the stored last pane in step with what shows.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <set>
#include <vector>

#include "core/effect_picker.h"
#include "settings/settings_search.h"
#include "timer/reminder_words.h"

class QLabel;
class QLineEdit;
class QParallelAnimationGroup;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace quillet {

class SettingsNavigation;
class SettingsSidebar;
struct SettingsContext;

class SettingsRootView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSidebarWidth = 240;
    static constexpr int kSidebarMinimum = 220;
    static constexpr int kSidebarMaximum = 320;
    static constexpr int kSlideMilliseconds = 300;

    SettingsRootView(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent = nullptr);
    ~SettingsRootView() override;

    // The pane the detail shows: the chosen one, General while none is, and
    // Timer Modes in place of a pane the mode hides.
    SettingsPane visiblePane() const { return visiblePane_; }
    QString title() const { return title_; }

    QLineEdit* searchField() const { return search_; }
    SettingsSidebar* sidebar() const { return sidebar_; }
    // Shown in place of the sidebar when nothing matches.
    QWidget* noResults() const { return noResults_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QSplitter* splitter() const { return splitter_; }
    // The page now shown (a pane's form or a picker or chime page).
    QWidget* page() const { return page_; }
    bool isSliding() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PageKind { pane, picker, chimes };
    struct PageKey {
        SettingsPane pane;
        PageKind kind;
        std::optional<EffectPicker> picker;
        bool operator==(const PageKey&) const = default;
    };

    void refresh();
    void refreshSidebar();
    QWidget* makePage(const PageKey& key);
    void showPage(const PageKey& key);
    void finishSlide();

    SettingsContext& context_;
    SettingsNavigation& navigation_;
    SettingsSearch rules_;
    std::optional<ReminderWords> words_;
    std::set<SettingsPane> hidden_;
    std::optional<std::vector<SettingsGroup>> listed_;
    SettingsPane visiblePane_ = SettingsPane::general;
    QString title_;
    bool started_ = false;

    QLineEdit* search_ = nullptr;
    QStackedWidget* sidebarStack_ = nullptr;
    SettingsSidebar* sidebar_ = nullptr;
    QWidget* noResults_ = nullptr;
    QLabel* noResultsTitle_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QLabel* heading_ = nullptr;
    QWidget* stage_ = nullptr;
    QPointer<QWidget> page_;
    QPointer<QWidget> leaving_;
    std::optional<PageKey> pageKey_;
    QParallelAnimationGroup* slide_ = nullptr;
};

} // namespace quillet
