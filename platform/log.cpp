#include "platform/log.h"

#include <QDebug>

#include <atomic>
#include <map>
#include <mutex>

namespace quillet::Log {

namespace {

struct Registry {
    std::mutex mutex;
    // Names are kept alive here: QLoggingCategory keeps the pointer.
    std::map<std::string, std::pair<std::unique_ptr<std::string>, std::unique_ptr<QLoggingCategory>>, std::less<>> categories;
};

Registry& registry()
{
    static Registry r;
    return r;
}

class LogSignposter final : public Signposter {
public:
    std::uint64_t makeId() override { return next_.fetch_add(1) + 1; }
    bool isEnabled() const override { return category().isDebugEnabled(); }
    void event(std::string_view name, std::uint64_t id, const std::string& message) override
    {
        qCDebug(category).noquote() << "event" << qstr(name) << id << QString::fromStdString(message);
    }
    void beginInterval(std::string_view name, std::uint64_t id, const std::string& message) override
    {
        qCDebug(category).noquote() << "begin" << qstr(name) << id << QString::fromStdString(message);
    }
    void endInterval(std::string_view name, std::uint64_t id, const std::string& message) override
    {
        qCDebug(category).noquote() << "end" << qstr(name) << id << QString::fromStdString(message);
    }

private:
    static const QLoggingCategory& category() { return makeLogger("signpost"); }
    std::atomic<std::uint64_t> next_ {0};
};

std::mutex& signposterMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<Signposter>& signposterSlot()
{
    static std::shared_ptr<Signposter> s = std::make_shared<LogSignposter>();
    return s;
}

} // namespace

const QLoggingCategory& makeLogger(std::string_view name)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.categories.find(name);
    if (it == r.categories.end()) {
        auto full = std::make_unique<std::string>(std::string(kSubsystem) + "." + std::string(name));
        auto category = std::make_unique<QLoggingCategory>(full->c_str());
        it = r.categories.emplace(std::string(name), std::make_pair(std::move(full), std::move(category))).first;
    }
    return *it->second.second;
}

const QLoggingCategory& app() { static const auto& c = makeLogger("app"); return c; }
const QLoggingCategory& persistence() { static const auto& c = makeLogger("persistence"); return c; }
const QLoggingCategory& timer() { static const auto& c = makeLogger("timer"); return c; }
const QLoggingCategory& effects() { static const auto& c = makeLogger("effects"); return c; }
const QLoggingCategory& sound() { static const auto& c = makeLogger("sound"); return c; }
const QLoggingCategory& smartPause() { static const auto& c = makeLogger("smartPause"); return c; }
const QLoggingCategory& breadcrumb() { static const auto& c = makeLogger("breadcrumb"); return c; }
const QLoggingCategory& stats() { static const auto& c = makeLogger("stats"); return c; }
const QLoggingCategory& updates() { static const auto& c = makeLogger("updates"); return c; }

Signposter& signposter()
{
    std::lock_guard lock(signposterMutex());
    return *signposterSlot();
}

void setSignposter(std::shared_ptr<Signposter> replacement)
{
    std::lock_guard lock(signposterMutex());
    signposterSlot() = replacement ? std::move(replacement) : std::make_shared<LogSignposter>();
}

void markFirstFrame(const std::string& description)
{
    Signposter& s = signposter();
    std::uint64_t id = s.makeId();
    if (s.isEnabled())
        s.event("First frame", id, description);
}

} // namespace quillet::Log
