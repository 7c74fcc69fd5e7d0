// The program's one settings window: made once, kept for the life of the
// process, hidden (never destroyed) when closed. It opens where the user
// left it on a screen that is still there, else centred on the primary
// screen at its standard size; it stays above its minimum size and tells
// the navigation whether it can be seen.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "settings/settings_context.h"
#include "settings/settings_navigation.h"

namespace quillet {

class SettingsRootView;

class SettingsWindowController : public QObject {
    Q_OBJECT

public:
    static constexpr QSize kStandardSize {860, 600};
    static constexpr QSize kMinimumSize {680, 440};
    // The frame's key in the settings file: "x y w h" of the content in
    // logical pixels.
    static constexpr const char* kFrameKey = "QuilletSettings2";
    static constexpr int kFrameSaveDelayMs = 500;

    // Builds the window at the stored last pane; shows nothing yet.
    explicit SettingsWindowController(SettingsContext context);
    ~SettingsWindowController() override;

    // Opens the pane when one is given (else the window shows what it showed
    // last), then brings the window to the front on the current desktop.
    void show(std::optional<SettingsPane> pane = std::nullopt);

    // The pane the window shows.
    SettingsPane pane() const;
    SettingsNavigation& navigation() { return navigation_; }
    SettingsRootView& rootView() const { return *root_; }
    // Its screen tells on which display a try-it plays.
    QWidget* window() const { return window_.get(); }
    bool isWindowVisible() const { return navigation_.isWindowVisible(); }

    // The frame to open with: the saved one grown to the minimum, when
    // enough of it lies on one of the screens; else none.
    static std::optional<QRect> restoredFrame(const QString& saved, const std::vector<QRect>& screens);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreFrame();
    void saveFrame();
    void updateVisibility();

    SettingsContext context_;
    SettingsNavigation navigation_;
    std::unique_ptr<QWidget> window_;
    SettingsRootView* root_ = nullptr;
    QTimer frameSave_;
};

} // namespace quillet
