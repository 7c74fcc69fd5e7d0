/*
 * Keeps the moments of the last key press, click and input of any kind on an X display, and
 * answers how long ago each was. The constructor settles on one source, raw events, the
 * screensaver's idle time or none, and the readings branch on it. readEvents() moves waiting
 * events into the shared state; the socket notifier calls it, and so do the readings, which is why
 * const methods change mutable fields. Presses reach the watchers through tell(), in a later turn
 * of the event loop. The first watch adds key releases to the selection, and ending the last one
 * removes them.
 */
#include "platform/linux/x11_input_idle.h"

#include <QPointer>
#include <QSocketNotifier>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/linux/system_focus_clock.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Wheel buttons (4 to 7) scroll; they are no click.
bool isClickButton(std::uint32_t button) { return button >= 1 && !(button >= 4 && button <= 7); }

// Shifting by 64 or more is undefined, so such buttons get no bit: their press still counts as a
// click, but holding them doesn't count as a drag.
std::uint64_t buttonBit(std::uint32_t button) { return button < 64 ? std::uint64_t(1) << button : 0; }

} // namespace

X11InputIdle::X11InputIdle(const QByteArray& display, QObject* parent)
    : QObject(parent)
{
    const Duration now = SystemFocusClock::continuousNow();
    // Set back by kUnknown so that a reading made before any event or estimate answers "long ago".
    lastKey_ = lastClick_ = lastAny_ = now - kUnknown;
    xcb_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // xcb_connect() returns an object even when it fails, and that object must be disconnected
    // too.
    if (xcb_connection_has_error(xcb_)) {
        xcb_disconnect(xcb_);
        xcb_ = nullptr;
        fail("no X display");
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;

    // Read before selecting events, because its absence decides whether motion has to be followed
    // all the time.
    const std::optional<Duration> idle = screensaverIdle();
    motionAlways_ = !idle;
    if (selectRawEvents(motionAlways_)) {
        source_ = Source::inputEvents;
        // Until the first event of a kind, the idle time of all input is the
        // best guess there is; without the screensaver, "now" is the safe one
        // for any input and "long ago" for the others.
        lastAny_ = idle ? now - *idle : now;
        if (idle)
            lastKey_ = lastClick_ = now - *idle;
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(xcb_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
        return;
    }
    if (idle) {
        source_ = Source::screensaver;
        qCInfo(Log::app()).noquote()
            << QStringLiteral("Input idle time: no XInput2, using the screensaver's idle time for any input");
        return;
    }
    fail("no XInput2 and no screensaver extension");
}

X11InputIdle::~X11InputIdle()
{
    // Deleted before the disconnect, which closes the descriptor the notifier listens on.
    delete notifier_;
    if (xcb_)
        xcb_disconnect(xcb_);
}

// Every call sends the complete mask, since a new selection replaces the old one for this
// connection. The first call checks for XInput2 and waits for the server's verdict; later ones
// only send.
bool X11InputIdle::selectRawEvents(bool motion) const
{
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(xcb_, &xcb_input_id);
    if (!xi || !xi->present)
        return false;
    // Zero means that no selection has succeeded yet; opcodes of extensions start at 128, so it
    // can't be a real one.
    if (!xiOpcode_) {
        auto* version = xcb_input_xi_query_version_reply(xcb_, xcb_input_xi_query_version(xcb_, 2, 2), nullptr);
        const bool xi2 = version && version->major_version >= 2;
        std::free(version);
        if (!xi2)
            return false;
    }
    // The request expects the mask words directly behind the head; the 1 is their count in units
    // of four bytes.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
        std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS
            | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE | (motion ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION : 0)
            | (watchingKeys_ ? XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE : 0))};
    if (xiOpcode_) {
        // A change of an existing selection: no need to wait for the answer.
        xcb_input_xi_select_events(xcb_, root_, 1, &mask.head);
        xcb_flush(xcb_);
        motionSelected_ = motion;
        return true;
    }
    xcb_generic_error_t* error = xcb_request_check(xcb_, xcb_input_xi_select_events_checked(xcb_, root_, 1, &mask.head));
    const bool selected = !error;
    std::free(error);
    if (selected) {
        xiOpcode_ = xi->major_opcode;
        motionSelected_ = motion;
    }
    return selected;
}

void X11InputIdle::fail(const char* why)
{
    source_ = Source::none;
    qCWarning(Log::app()).noquote()
        << QStringLiteral("Input idle time unavailable (%1): counting as no recent key press or click")
               .arg(QLatin1String(why));
}

// Readings may come often on a broken connection, so the warning is given once.
void X11InputIdle::connectionLost() const
{
    if (failureLogged_)
        return;
    failureLogged_ = true;
    qCWarning(Log::app()).noquote() << QStringLiteral(
        "Input idle time unavailable (the X connection failed): counting as no recent key press or click");
}

bool X11InputIdle::readEvents() const
{
    if (!xcb_)
        return false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
        // The top bit only marks events sent by another client and is masked off.
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension == xiOpcode_) {
                // Moments are taken when an event is read, on our own clock. The server's stamp
                // runs on another clock and serves only to compare a key's release with its next
                // press.
                const Duration now = SystemFocusClock::continuousNow();
                // Raw key, button and motion events share one layout, so one cast serves all; for
                // key events `button` holds the keycode.
                const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
                const std::uint32_t button = raw->detail;
                const xcb_timestamp_t time = raw->time;
                switch (generic->event_type) {
                case XCB_INPUT_RAW_KEY_PRESS:
                    lastKey_ = lastAny_ = now;
                    // A held key may repeat as release and press pairs. Released at 5000 and
                    // pressed at 5000, it is a repeat and isn't told; pressed again at 5120, it is
                    // a new press. The key's idle time is renewed in both cases.
                    if (watchingKeys_ && button < keysDown_.size() && !keysDown_.test(button)) {
                        keysDown_.set(button);
                        // A release and a press at one moment is the server repeating a held key.
                        if (!releasedAt_[button] || time - releasedAt_[button] > kRepeatSlackMs)
                            tell(Press::key);
                    }
                    break;
                case XCB_INPUT_RAW_KEY_RELEASE:
                    if (button < keysDown_.size()) {
                        keysDown_.reset(button);
                        releasedAt_[button] = time;
                    }
                    break;
                case XCB_INPUT_RAW_BUTTON_PRESS:
                    lastAny_ = now;
                    if (isClickButton(button)) {
                        tell(Press::button);
                        lastClick_ = now;
                        heldButtons_ |= buttonBit(button);
                        // From here to the last release, motion counts as dragging. The selection
                        // already exists, so this call only sends and doesn't wait inside the
                        // loop.
                        if (!motionSelected_)
                            selectRawEvents(true);
                    }
                    break;
                case XCB_INPUT_RAW_BUTTON_RELEASE:
                    lastAny_ = now;
                    // With buttons 1 and 3 held the bits are 0xA; letting go of 3 leaves 0x2, and
                    // motion stays selected until 1 is released too.
                    heldButtons_ &= ~buttonBit(button);
                    if (!heldButtons_ && motionSelected_ && !motionAlways_)
                        selectRawEvents(false);
                    break;
                case XCB_INPUT_RAW_MOTION:
                    lastAny_ = now;
                    if (heldButtons_)
                        lastClick_ = now;
                    break;
                default:
                    break;
                }
            }
        }
        std::free(event);
    }
    // The poll returns null both for an empty queue and for a broken connection, so the error has
    // to be asked for separately.
    return !xcb_connection_has_error(xcb_);
}

// Destroying this object ends the watch. The QPointer turns null when the owner goes first, so a
// watch may outlive it.
class X11InputIdle::Watching final : public PressWatch::Watch {
public:
    Watching(X11InputIdle& owner, std::uint64_t id) : owner_(&owner), id_(id) {}
    ~Watching() override
    {
        if (owner_)
            owner_->endWatch(id_);
    }

private:
    QPointer<X11InputIdle> owner_;
    std::uint64_t id_;
};

PressWatch::WatchPtr X11InputIdle::watchPresses(std::function<void(Press)> onPress)
{
    if (source_ != Source::inputEvents || !onPress)
        return nullptr;
    // Events read before now belong to no watch.
    readEvents();
    if (!watchingKeys_) {
        watchingKeys_ = true;
        keysDown_.reset();
        // Keys already down are marked so that their repeats aren't told as new presses. The
        // server packs the keys one bit each: keycode 38 is bit 6 of byte 4.
        if (auto* keymap = xcb_query_keymap_reply(xcb_, xcb_query_keymap(xcb_), nullptr)) {
            for (std::size_t code = 0; code < keysDown_.size(); ++code)
                if (keymap->keys[code / 8] & (1u << (code % 8)))
                    keysDown_.set(code);
            std::free(keymap);
        }
        // watchingKeys_ is already set, so the mask now includes key releases; motion stays as it
        // was.
        selectRawEvents(motionSelected_);
    }
    const std::uint64_t id = ++nextWatch_;
    watchers_[id] = std::move(onPress);
    return std::make_unique<Watching>(*this, id);
}

void X11InputIdle::endWatch(std::uint64_t id)
{
    watchers_.erase(id);
    // Other watches still need the releases, so the selection changes only with the last one.
    if (!watchers_.empty() || !watchingKeys_)
        return;
    watchingKeys_ = false;
    if (xcb_ && !xcb_connection_has_error(xcb_))
        selectRawEvents(motionSelected_);
}

void X11InputIdle::tell(Press press) const
{
    if (watchers_.empty())
        return;
    // The readings read events too: a watcher must not run inside one.
    auto* self = const_cast<X11InputIdle*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, press] {
            // Callbacks may begin or end watches, which would upset a loop over the map itself.
            // The ids are collected first and looked up again, so a watch ended by an earlier
            // callback is skipped.
            std::vector<std::uint64_t> ids;
            for (const auto& [id, onPress] : self->watchers_)
                ids.push_back(id);
            for (const std::uint64_t id : ids) {
                const auto found = self->watchers_.find(id);
                if (found == self->watchers_.end())
                    continue;
                // A copy, because a callback that ends its own watch erases the function in the
                // map while it runs.
                auto onPress = found->second;
                onPress(press);
            }
        },
        Qt::QueuedConnection);
}

// Asks the server and waits for its reply, so each call costs a round trip. None means that the
// extension is absent or the query failed.
std::optional<Duration> X11InputIdle::screensaverIdle() const
{
    if (!xcb_)
        return std::nullopt;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(xcb_, &xcb_screensaver_id);
    if (!ext || !ext->present)
        return std::nullopt;
    auto* info = xcb_screensaver_query_info_reply(xcb_, xcb_screensaver_query_info(xcb_, root_), nullptr);
    if (!info)
        return std::nullopt;
    const Duration idle = Duration::milliseconds(info->ms_since_user_input);
    std::free(info);
    // Waiting for the reply may have queued events the socket will not
    // announce again; watchers must not wait for the next one.
    if (!watchers_.empty())
        readEvents();
    return idle;
}

Duration X11InputIdle::since(Duration instant) const
{
    // Never negative.
    return std::max(Duration::zero(), SystemFocusClock::continuousNow() - instant);
}

Duration X11InputIdle::sinceTyping() const
{
    // Events may wait unread when the event loop has not run yet.
    if (source_ != Source::inputEvents)
        return kUnknown;
    if (!readEvents()) {
        connectionLost();
        return kUnknown;
    }
    return since(lastKey_);
}

Duration X11InputIdle::sinceClicking() const
{
    if (source_ != Source::inputEvents)
        return kUnknown;
    if (!readEvents()) {
        connectionLost();
        return kUnknown;
    }
    return since(lastClick_);
}

Duration X11InputIdle::sinceAnyInput() const
{
    switch (source_) {
    case Source::inputEvents:
        if (readEvents()) {
            // Plain pointer moves are not followed; the screensaver's idle
            // time counts them.
            const Duration events = since(lastAny_);
            if (motionAlways_)
                return events;
            // If the last event was 40 s ago but the pointer moved 3 s ago, the screensaver knows
            // of the move and the answer is 3 s. If it gives no answer, the events alone decide.
            const std::optional<Duration> idle = screensaverIdle();
            return idle ? std::min(events, *idle) : events;
        }
        break;
    case Source::screensaver:
        if (auto idle = screensaverIdle())
            return *idle;
        break;
    case Source::none:
        return Duration::zero();
    }
    // Reached when the chosen source stopped answering; zero then reads as input just now.
    connectionLost();
    return Duration::zero();
}

} // namespace quillet
