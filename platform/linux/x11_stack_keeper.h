// Keeps unmanaged top-level windows directly below other top-level windows
// while the window manager restacks its own: a window manager moves only
// the windows it manages, so a raised or remapped frame leaves the window
// kept under it behind, or above it. Watches the root's children on an X
// connection of its own (the toolkit's reads a configure event on the root
// as a change of the screens) and puts a window back under its sibling's
// frame whenever something came between them. Main thread only.
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <vector>

#include "platform/linux/coalesced_call.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace quillet {

class X11StackKeeper final : public QObject {
    Q_OBJECT

public:
    // `display`: an X display name, empty means $DISPLAY.
    explicit X11StackKeeper(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11StackKeeper() override;

    bool isConnected() const;
    // Stacks `window` directly below the top-level window that holds
    // `sibling` (its frame, or itself when it has none) now and after every
    // restack that comes between them; a `sibling` of 0 lets `window` go.
    // Both must exist on the server already.
    void keep(std::uint32_t window, std::uint32_t sibling);
    std::size_t keptCount() const { return kept_.size(); }

private:
    struct Kept {
        std::uint32_t window = 0;
        std::uint32_t sibling = 0;
        std::uint32_t frame = 0;
        bool check = false;
    };

    void select();
    void readEvents();
    void readEventsSoon();
    void note(const void* event);
    std::uint32_t topLevelOf(std::uint32_t window);
    void restack(Kept& kept);

    xcb_connection_t* xcb_ = nullptr;
    std::uint32_t root_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    std::vector<Kept> kept_;
    bool selected_ = false;
    CoalescedCall drain_ {this, [this] { readEvents(); }};
};

} // namespace quillet
