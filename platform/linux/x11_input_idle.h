// Times since the last key press, the last click or drag and the last input
// of any kind on an X display, from XInput2 raw events selected on the root
// window of a connection of our own (seen whatever window has the focus,
// without grabbing anything). Before the first event of a kind, the X
// screensaver's idle time at start stands in: nothing can have happened more
// recently than the last input of any kind.
//
// Without XInput2 only the screensaver's idle time is left: typing and
// clicking answer "long ago" (it cannot tell them apart), any input answers
// that idle time. Without either (no X display, a Wayland session) typing and
// clicking answer "long ago" and any input answers zero, logged once: a broken
// reader must neither hold effects back nor make a busy user look away.
//
// The same raw events tell watchers of every button and key press (without
// XInput2 there is nothing to watch).
#pragma once

#include <QObject>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "core/duration.h"
#include "platform/input_idle.h"
#include "platform/press_watch.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace quillet {

class X11InputIdle final : public QObject, public InputIdleReading, public PressWatch {
    Q_OBJECT

public:
    enum class Source { inputEvents, screensaver, none };
    // What a typing or clicking reading answers when it cannot tell.
    static constexpr Duration kUnknown = Duration::seconds(1'000'000);

    // `display`: an X display name; empty means $DISPLAY.
    explicit X11InputIdle(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11InputIdle() override;

    Duration sinceTyping() const override;
    Duration sinceClicking() const override;
    Duration sinceAnyInput() const override;
    Source source() const { return source_; }

    WatchPtr watchPresses(std::function<void(Press)> onPress) override;

private:
    // Pointer motion is asked for only while a button is held (a drag), or
    // always when the screensaver cannot tell the idle time of all input:
    // every move would otherwise wake the program.
    bool selectRawEvents(bool motion) const;
    // Takes the events waiting on the connection; false when it has failed.
    bool readEvents() const;
    std::optional<Duration> screensaverIdle() const;
    Duration since(Duration instant) const;
    void fail(const char* why);
    void connectionLost() const;
    class Watching;
    void endWatch(std::uint64_t id);
    // A press for the watchers, told from the event loop's next turn.
    void tell(Press press) const;

    xcb_connection_t* xcb_ = nullptr;
    std::uint32_t root_ = 0;
    mutable std::uint8_t xiOpcode_ = 0;
    Source source_ = Source::none;
    QSocketNotifier* notifier_ = nullptr;
    mutable Duration lastKey_;
    mutable Duration lastClick_;
    mutable Duration lastAny_;
    // Buttons held now, one bit each (a motion while one is held is a drag).
    mutable std::uint64_t heldButtons_ = 0;
    bool motionAlways_ = false;
    mutable bool motionSelected_ = false;
    mutable bool failureLogged_ = false;
    std::map<std::uint64_t, std::function<void(Press)>> watchers_;
    std::uint64_t nextWatch_ = 0;
    // Key releases are asked for only while someone watches; keys down now
    // (held since before a watch began, or pressed and not yet let go)
    // repeat without counting.
    bool watchingKeys_ = false;
    mutable std::bitset<256> keysDown_;
    // A repeat's release and press are stamped apart by a millisecond at most.
    static constexpr std::uint32_t kRepeatSlackMs = 2;
    mutable std::array<std::uint32_t, 256> releasedAt_ {};
};

} // namespace quillet
