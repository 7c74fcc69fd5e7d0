// The log: one Qt logging category per area under "com.quillet.app".
// Levels: debug -> qCDebug, info and default -> qCInfo, error -> qCWarning,
// fault -> qCCritical. Our own values go into the text; user text never does:
// it is written as Log::kPrivate.
#pragma once

#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace quillet::Log {

inline constexpr const char* kSubsystem = "com.quillet.app";
// What a private placeholder prints.
inline constexpr const char* kPrivate = "<private>";

const QLoggingCategory& app();
const QLoggingCategory& persistence();
const QLoggingCategory& timer();
const QLoggingCategory& effects();
const QLoggingCategory& sound();
const QLoggingCategory& smartPause();
const QLoggingCategory& breadcrumb();
const QLoggingCategory& stats();
const QLoggingCategory& updates();

// The shared category "com.quillet.app.<name>", made once on first use.
const QLoggingCategory& makeLogger(std::string_view name);

// Text of a Bool placeholder: "true" / "false".
inline const char* boolText(bool value) { return value ? "true" : "false"; }
inline QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Points of interest: intervals and events that mark effect timings.
class Signposter {
public:
    virtual ~Signposter() = default;
    virtual std::uint64_t makeId() = 0;
    virtual bool isEnabled() const = 0;
    virtual void event(std::string_view name, std::uint64_t id, const std::string& message) = 0;
    virtual void beginInterval(std::string_view name, std::uint64_t id, const std::string& message) = 0;
    virtual void endInterval(std::string_view name, std::uint64_t id, const std::string& message) = 0;
};

// The shared signposter; by default it logs at debug level in
// "com.quillet.app.signpost". Tests may put a fake in its place.
Signposter& signposter();
void setSignposter(std::shared_ptr<Signposter> replacement);

// Emits "First frame" with the description when signposts are on.
void markFirstFrame(const std::string& description);

} // namespace quillet::Log
