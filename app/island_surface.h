// One island's windows as the visibility rules and the note see them: the
// panel (shown, sized, hovered, given the keyboard), the state's animations
// on the island curve, and the effect window kept just below the panel
// while the notch drawings show. The notch controller makes one per island.
// Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "notch/island_shape.h"
#include "notch/note_scene.h"
#include "platform/window_hints.h"

class QPropertyAnimation;
class QWidget;

namespace quillet {

class IslandPanel;
class IslandState;
class NotchEffectWindow;

class IslandSurface final : public QObject, public NoteScene::Surface {
public:
    // `hints` (optional) go to the effect windows; `reduceMotion` (optional)
    // makes every animation a jump.
    IslandSurface(IslandPanel* panel, IslandState* state, std::shared_ptr<WindowHints> hints,
        std::function<bool()> reduceMotion);
    ~IslandSurface() override;

    // The panel's window rectangle for a size: top-centred, whole pixels,
    // the left edge rounded down.
    static QRect windowRect(const NotchGeometry& geometry, NotchGeometry::Size size);

    IslandPanel* panel() const { return panel_; }
    NotchEffectWindow* effectWindow() const;
    // Makes the content of the effect window when it is put up.
    std::function<QWidget*(IslandState&)> makeEffectLayer;

    bool isVisible() const override;
    void orderOut() override;
    void orderFront() override;
    void setFrameSize(NotchGeometry::Size size) override;
    NotchGeometry::Size frameSize() const override { return size_; }
    void recheckPointer() override;
    void setHoverTarget(NotchGeometry::Size size) override;
    bool isPointerInside() const override;
    void setAcceptsKeyboard(bool accepts) override;
    void animate(Animated what, double to, double seconds) override;
    void animateClosedWidth(double to, double seconds);
    // The outline the island is on its way to: the ends of its running
    // animations. The line's layers follow it, so one open or close is one
    // change for them rather than one per frame.
    IslandShape settledOutline() const;
    // X11 cannot keep a window out of screen capture; the rules log that once.
    void applySharing(bool) override {}

    bool isKey() const override;
    void takeKeyboard() override;
    void giveUpKeyboard() override;
    bool hasEffectWindow() const override;
    void showEffectWindow() override;
    void removeEffectWindow() override { dropEffectWindow(); }
    // Moves the effect window with the island's geometry.
    void placeEffectWindow();
    void setEscapeHandler(std::function<void()> onEscape) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropEffectWindow();
    // The panel came to the front again: the effect window goes back under it.
    void restackEffectWindow();
    void animateProperty(const char* name, double to, double seconds);

    QPointer<IslandPanel> panel_;
    QPointer<IslandState> state_;
    std::shared_ptr<WindowHints> hints_;
    std::function<bool()> reduceMotion_;
    NotchGeometry::Size size_;
    QPointer<NotchEffectWindow> effect_;
    std::function<void()> onEscape_;
    std::map<std::string, QPointer<QPropertyAnimation>> animations_;
    std::map<std::string, double> settledTo_;
};

} // namespace quillet
