/*
 * Builds the Linux services the app model runs on and hands them over in one Platform value.
 * Services that need the same connection or screen list share one object, and the effect makers
 * are filled in steps from parts set earlier, so the order of the assignments in make() matters.
 * Many entries are functions that do their work when called, long after make() has returned, and
 * own what they captured. The window hints for islands and the full-screen watch are made
 * separately, a new object for each call.
 */
#include "app/linux_platform.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "app/mode_memory.h"
#include "app/relaunch.h"
#include "app/effect_makers.h"
#include "effects/rain/rain_on_glass_surface.h"
#include "effects/cloudyfog/cloudy_fog_scene.h"
#include "effects/realripple/real_ripple.h"
#include "effects/realrain/rain_glass_scene.h"
#include "effects/screen_photographer.h"
#include "effects/snowfall/snowfall.h"
#include "effects/wildfire/wildfire_scene.h"
#include "platform/linux/accessible_announcer.h"
#include "platform/linux/dbus_display_inhibitors.h"
#include "platform/linux/dbus_power_sources.h"
#include "platform/linux/dbus_notifications.h"
#include "platform/linux/desktop_privacy_settings.h"
#include "platform/linux/ewmh_fullscreen_watch.h"
#include "platform/linux/gnome_system_shortcuts.h"
#include "platform/linux/libsecret_secret_store.h"
#include "platform/linux/linux_hot_keys.h"
#include "platform/linux/linux_screen_capture_permission.h"
#include "platform/linux/linux_sound_player.h"
#include "platform/linux/linux_system_events.h"
#include "platform/linux/portal_desktop_settings.h"
#include "platform/linux/pulse_audio_server.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/timer_slack_activity.h"
#include "platform/linux/xdg_autostart_login_item.h"
#include "platform/linux/timerfd_wake_timer.h"
#include "platform/linux/v4l_camera_devices.h"
#include "platform/linux/x11_cover_window_system.h"
#include "platform/linux/x11_desktop_picture.h"
#include "platform/linux/x11_input_idle.h"
#include "platform/linux/x11_show_input.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/linux/x11_window_visibility.h"
#include "platform/main_schedule.h"
#include "platform/linux/xkb_key_layout.h"
#include "signals/camera_signal.h"
#include "signals/microphone_signal.h"
#include "signals/system_video.h"

namespace quillet {

namespace {

// The states and workspace of X11WindowHints, with the utility type.
class UtilityIslandHints final : public WindowHints {
public:
    // The utility type is written after the base class has done its marking, so it is the type
    // that stays whatever the base wrote.
    void markAsIsland(quintptr windowId) override
    {
        base_.markAsIsland(windowId);
        writeUtilityType(windowId);
    }
    // Writes the type alone; the states and workspace set by markAsIsland() are not sent again.
    void reassertIslandType(quintptr windowId) override { writeUtilityType(windowId); }
    void keepBelow(quintptr windowId, quintptr siblingId) override { base_.keepBelow(windowId, siblingId); }
    bool hasCompositor() const override { return base_.hasCompositor(); }

private:
    // Waits for the X server's answer, so each call costs a round trip. A failed request gives no
    // reply and ends as XCB_ATOM_NONE, which the caller has to test for.
    static xcb_atom_t intern(xcb_connection_t* c, const char* name)
    {
        // The 0 lets the server create a name it does not know yet. The name goes out with its
        // length and without the closing zero byte, 19 for "_NET_WM_WINDOW_TYPE".
        auto cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        // The reply is allocated by xcb and belongs to the caller; freeing a null one is harmless.
        std::free(reply);
        return atom;
    }

    static void writeUtilityType(quintptr windowId)
    {
        // The connection is Qt's own and is not closed here. It is null without an application
        // object or when Qt does not run on X11, and then nothing is written.
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c || windowId == 0)
            return;
        const xcb_atom_t type = intern(c, "_NET_WM_WINDOW_TYPE");
        const xcb_atom_t utility = intern(c, "_NET_WM_WINDOW_TYPE_UTILITY");
        // The property is a list of 32-bit atoms; replace mode leaves exactly one entry in it, so
        // no earlier type remains as a fallback.
        if (type != XCB_ATOM_NONE && utility != XCB_ATOM_NONE)
            xcb_change_property(
                c, XCB_PROP_MODE_REPLACE, xcb_window_t(windowId), type, XCB_ATOM_ATOM, 32, 1, &utility);
        // xcb collects requests in a buffer; without the flush the change could sit there until
        // something else sends it.
        xcb_flush(c);
    }

    X11WindowHints base_;
};

} // namespace

AppModel::Platform LinuxPlatform::make()
{
    AppModel::Platform platform;
    platform.clock = std::make_shared<SystemFocusClock>();
    platform.screens = std::make_shared<QtScreens>();
    platform.desktop = std::make_shared<PortalDesktopSettings>();
    platform.wake = std::make_unique<TimerfdWakeTimer>();
    platform.systemEvents = std::make_unique<LinuxSystemEvents>();
    platform.activity = std::make_unique<TimerSlackActivity>();
    platform.secrets = std::make_shared<LibsecretSecretStore>(KeychainModeMemory::kSchema);
    // One side connection tells the idle times and the presses the try-out ends on.
    auto idle = std::make_shared<X11InputIdle>();
    platform.inputIdle = idle;
    platform.presses = idle;
    // One sound-server connection tells both who records and what plays.
    auto sound = std::make_shared<PulseAudioServer>();
    platform.camera = std::make_unique<CameraSignal>(std::make_shared<V4lCameraDevices>());
    // The signal and the video service below hold the same server object, so it lives until the
    // last of them lets go.
    platform.microphone = std::make_unique<MicrophoneSignal>(sound);
    platform.video = std::make_shared<SystemVideo>(sound, std::make_shared<DbusDisplayInhibitors>());
    platform.announcer = std::make_shared<AccessibleAnnouncer>();
    platform.notifications = std::make_shared<DbusNotifications>();
    platform.hotKeys = std::make_shared<LinuxHotKeys>();
    platform.sound = std::make_shared<LinuxSoundPlayer>();
    platform.screenCapture = std::make_shared<LinuxScreenCapturePermission>();
    platform.powerSources = std::make_shared<DbusPowerSources>();
    platform.keyLayout = std::make_shared<XkbKeyLayout>();
    platform.systemShortcuts = std::make_shared<GnomeSystemShortcuts>();
    // The program's path is read once, here, and the login item keeps working with that result.
    platform.loginItem = std::make_shared<XdgAutostartLoginItem>(Relaunch::executable());
    // Both functions ask the desktop at the time of the call, not while the platform is built.
    platform.openPrivacySettings = [] { return DesktopPrivacySettings::open(); };
    platform.hasPrivacySettings = [] { return DesktopPrivacySettings::exists(); };
    platform.windowVisibility = [](QWindow* window) { return std::make_unique<X11WindowVisibility>(window); };

    platform.stage.input = std::make_shared<X11ShowInput>();
    // Each question uses a short-lived hints object, so no state is carried from one call to the
    // next.
    platform.stage.hasCompositor = [] { return X11WindowHints().hasCompositor(); };
    platform.stage.markWindow = &X11ShowInput::markAsOverlay;
    // Without a compositor a clear window shows black: effects that do not
    // draw over a photo of their own get a still of the screen under them.
    platform.stage.stillOfScreen = [grabber = std::make_shared<QtScreenGrabber>()](
                                       std::uint32_t displayID) -> std::optional<QImage> {
        // The grabber was made once with the function; copies of the function, such as those given
        // to the snowfall and wildfire makers below, share it.
        QImage still = grabber->grab(displayID);
        // A failed grab comes as a null image and is turned into an empty optional, so callers
        // have one test for "no still".
        if (still.isNull())
            return std::nullopt;
        return still;
    };
    platform.coverWindows = std::make_shared<X11CoverWindowSystem>();
    platform.screenGrabber = std::make_shared<QtScreenGrabber>();
    platform.desktopPicture = std::make_shared<X11DesktopPicture>();
    // Sets the whole group of makers at once, so it has to come before the single ones below or it
    // would overwrite them.
    platform.effectMakers = EffectMakers::make();
    platform.effectMakers.paintedRain = RainOnGlassSurface::maker(platform.screens);
    // The two stage functions are copied here and in the next line, so they must be set by now;
    // copied earlier they would be empty.
    platform.effectMakers.snowfall = Snowfall::maker({platform.stage.stillOfScreen, platform.stage.hasCompositor});
    platform.effectMakers.wildfire = WildfireScene::maker({platform.stage.stillOfScreen, platform.stage.hasCompositor});
    // The photos the photo effects bend and fog.
    RealRipple::Photograph photograph = [photographer = std::make_shared<ScreenPhotographer>(
                                             ScreenPhotographer::Services {std::make_shared<QtScreenGrabber>(),
                                                 mainThreadSchedule(), {}, {}})](
                                            const SceneCatalogue::Screens& screens,
                                            std::function<void(ScreenPhotographer::Result)> done) {
        // The result arrives through `done`. The ripple, fog and rain-on-glass makers below get
        // copies of this function, and all of them use the one photographer it captured.
        photographer->photograph(screens, {}, {}, std::move(done));
    };
    platform.effectMakers.realRipplePrepare = [photograph](const SceneCatalogue::Screens& screens,
                                                  SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::Done done) {
        // A photograph function that came with the photos wins; the shared one steps in when that
        // is empty.
        RealRipple::prepare(screens, photos.photograph ? photos.photograph : photograph, photos, std::move(done));
    };
    platform.effectMakers.realRipple = RealRipple::makeSurface;
    platform.effectMakers.fogPrepare = [photograph](const SceneCatalogue::Screens& screens,
                                           SceneCatalogue::FogPlay& play, bool overPhoto, SceneCatalogue::Done done) {
        // The same choice as for the ripple, made from the play's own photograph function.
        CloudyFogScene::prepare(screens, play, overPhoto, play.photograph ? play.photograph : photograph, std::move(done));
    };
    platform.effectMakers.fog = CloudyFogScene::makeSurface;
    // Comes last because it takes over the makers filled in so far and gives back the finished
    // group; a maker set before this line is part of what it receives.
    platform.effectMakers = RainGlassScene::wire(std::move(platform.effectMakers), photograph, platform.screens);
    // The screens' own change callback belongs to the islands; the stage
    // hears Qt's screen signals itself.
    platform.stage.listenToScreens = [](std::function<void()> onChange) {
        // The application object is the context, so the connections end with it or with the
        // screen. The caller gets no handle to undo them, and a second call would report each
        // change twice.
        auto follow = [onChange](QScreen* screen) {
            QObject::connect(screen, &QScreen::geometryChanged, qGuiApp, [onChange] { onChange(); });
            QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, qGuiApp, [onChange] { onChange(); });
        };
        // Two screens at the start give four connections here, plus the two for added and removed
        // screens; a third screen plugged in later adds two more.
        for (QScreen* screen : QGuiApplication::screens())
            follow(screen);
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [onChange, follow](QScreen* screen) {
            // Followed before the report, so a change of the new screen is heard even if it
            // happens while onChange() runs.
            follow(screen);
            onChange();
        });
        // Nothing has to be unfollowed: Qt drops a screen's connections when the screen object is
        // destroyed.
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, [onChange] { onChange(); });
    };
    return platform;
}

std::shared_ptr<WindowHints> LinuxPlatform::islandHints() { return std::make_shared<UtilityIslandHints>(); }

std::shared_ptr<FullScreenWatch> LinuxPlatform::fullScreenWatch() { return std::make_shared<EwmhFullScreenWatch>(); }

} // namespace quillet
