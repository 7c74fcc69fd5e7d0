/*
 * Finds the application behind a program's id in a fixed table and, apart from that, lists the ids
 * of speech services. A lookup lowers the case of the given id and of each listed one, walks the
 * rows in order and returns a pointer into the table. The table is a function-local static, so
 * these pointers stay valid while the program runs.
 */
#include "signals/meeting_app.h"

#include <algorithm>
#include <cctype>

namespace quillet {

namespace {

// Reads each char as unsigned because std::tolower is undefined for negative values other than
// EOF, and bytes from 0x80 up can be negative in a plain char. It works byte by byte, so
// multi-byte UTF-8 letters are not folded.
std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

// Row order is part of the result, since find stops at the first match. An id needs its own entry
// unless it continues a listed one after a dot: "com.microsoft.teams" does not cover
// "com.microsoft.teams2", while "company.thebrowser" covers whatever follows it after a dot.
const std::vector<MeetingApp>& MeetingApp::all()
{
    // After each row's bundle ids come the Linux names: Flatpak ids, then
    // executable names (compared whole, or up to a dot: "zoom.real").
    static const std::vector<MeetingApp> table {
        {"Zoom", {"us.zoom.xos", "us.zoom.Zoom", "zoom"}, false},
        {"Microsoft Teams",
            {"com.microsoft.teams2", "com.microsoft.teams", "com.microsoft.vcxpc",
                "com.github.IsmaelMartinez.teams_for_linux", "teams", "teams-for-linux"},
            false},
        {"Slack", {"com.tinyspeck.slackmacgap", "com.slack.Slack", "slack"}, false},
        {"Discord", {"com.hnc.Discord", "com.discordapp.Discord", "discord", "discordptb", "discordcanary"}, false},
        {"FaceTime", {"com.apple.FaceTime", "com.apple.avconferenced"}, false},
        {"Webex", {"com.cisco.webexmeetingsapp", "Cisco-Systems.Spark", "webex", "CiscoCollabHost"}, false},
        {"GoTo", {"com.logmein.GoToMeeting", "goto"}, false},
        {"WhatsApp", {"net.whatsapp.WhatsApp", "com.github.eneshecan.WhatsAppForLinux", "whatsapp-for-linux"}, false},
        {"Signal", {"org.whispersystems.signal-desktop", "org.signal.Signal", "signal-desktop"}, false},
        {"Telegram", {"com.tdesktop.Telegram", "org.telegram.desktop", "telegram-desktop", "telegram"}, false},
        {"Viber", {"com.viber.osx", "com.viber.Viber", "viber"}, false},
        {"LINE", {"jp.naver.line.mac"}, false},
        {"WeChat", {"com.tencent.xinWeChat", "com.tencent.WeChat", "wechat"}, false},
        {"OpenPhone", {"ca.illusive.openphone"}, false},
        {"Around", {"co.around.around"}, false},
        {"Chrome", {"com.google.Chrome", "chrome", "google-chrome"}, true},
        {"Chromium", {"org.chromium.Chromium", "chromium", "chromium-browser"}, true},
        {"Edge", {"com.microsoft.edgemac", "com.microsoft.Edge", "msedge"}, true},
        {"Brave", {"com.brave.Browser", "brave"}, true},
        {"Arc and Dia", {"company.thebrowser"}, true},
        {"Safari", {"com.apple.Safari", "com.apple.WebKit.GPU"}, true},
        {"Firefox", {"org.mozilla.firefox", "firefox", "firefox-esr", "firefox-bin"}, true},
        {"Vivaldi", {"com.vivaldi.Vivaldi", "vivaldi", "vivaldi-bin"}, true},
        {"Opera", {"com.operasoftware.Opera", "com.opera.Opera", "opera"}, true},
        {"Yandex Browser", {"ru.yandex.desktop.yandex-browser", "ru.yandex.Browser", "yandex_browser"}, true},
        {"DuckDuckGo", {"com.duckduckgo.macos.browser"}, true},
        {"Kagi", {"com.kagi.kagimacOS"}, true},
        {"Zen", {"app.zen-browser.zen", "zen", "zen-bin"}, true},
    };
    return table;
}

const MeetingApp* MeetingApp::find(std::string_view id)
{
    const std::string given = lowered(id);
    // An empty id names no program, so the walk through the table is spared.
    if (given.empty())
        return nullptr;
    for (const MeetingApp& app : all()) {
        for (const char* listed : app.ids) {
            const std::string known = lowered(listed);
            if (given == known)
                return &app;
            // The size test comes first because it makes the index known.size() valid. For
            // "zoom.real" against "zoom", the first 4 characters agree and the one at index 4 is a
            // dot, so it matches; "zoomus" has a "u" there and does not.
            if (given.size() > known.size() && given.compare(0, known.size(), known) == 0 && given[known.size()] == '.')
                return &app;
        }
    }
    return nullptr;
}

// Unlike the table's ids, these are compared by MicrophoneSignal::recordOf as they stand, so case
// counts and a dotted continuation does not match.
const std::vector<std::string>& speechServiceIds()
{
    // Dictation programs: the system's speech service, and local
    // speech-to-text tools on Linux (their Flatpak ids and executables).
    static const std::vector<std::string> ids {
        "com.apple.CoreSpeech", "nerd-dictation", "net.mkiol.SpeechNote", "dsnote", "numen"};
    return ids;
}

} // namespace quillet
