// The desktop's notification server: banners are posted now and closed by the
// number the server gave them. Servers cannot hold a banner for later; whoever
// needs one at a deadline posts it then.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace quillet {

struct NotificationContent {
    std::string title;
    // Plain text; the backend escapes it for servers that read markup.
    std::string body;
    // Banners of one kind; servers without grouping ignore it.
    std::string thread;
    bool operator==(const NotificationContent&) const = default;
};

struct NotificationServer {
    std::string name;
    std::string vendor;
    std::string version;
    std::vector<std::string> capabilities;

    bool has(std::string_view capability) const
    {
        for (const auto& c : capabilities)
            if (c == capability)
                return true;
        return false;
    }
};

enum class NotificationError { noBus, noServer, timedOut, refused };

inline std::string_view describe(NotificationError error)
{
    switch (error) {
    case NotificationError::noBus: return "no session bus";
    case NotificationError::noServer: return "no notification server";
    case NotificationError::timedOut: return "the notification server did not answer";
    case NotificationError::refused: return "the notification server refused";
    }
    return "unknown notification error";
}

struct NotificationFailure {
    NotificationError error;
    // The bus's or the server's own words, when it gave any.
    std::string message;

    // The server's words, else the error's description.
    std::string text() const { return message.empty() ? std::string(describe(error)) : message; }
};

class Notifications {
public:
    using ServerAnswer = Expected<NotificationServer, NotificationFailure>;
    using PostAnswer = Expected<std::uint32_t, NotificationFailure>;

    virtual ~Notifications() = default;

    // Who serves notifications, if anyone. `done` runs later on the main thread.
    virtual void askServer(std::function<void(ServerAnswer)> done) = 0;
    // Shows a banner at once; `done` gets the server's number for it.
    virtual void post(const NotificationContent& content, std::function<void(PostAnswer)> done) = 0;
    // Takes a shown banner away; an unknown number is no error.
    virtual void close(std::uint32_t id) = 0;

    // The server closed a banner (expired, dismissed or closed by us).
    std::function<void(std::uint32_t id)> onClosed;
};

} // namespace quillet
