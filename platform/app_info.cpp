/*
 * Fills an AppInfo from JSON text, taken from the built-in copy or from the file that
 * QUILLET_INFO_FILE names. The file replaces the built-in info as a whole: keys it lacks are not
 * filled in from there, and a file that cannot be used gives a default AppInfo and a logged
 * warning.
 */
#include "platform/app_info.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "built_in_info.h"
#include "platform/log.h"
#include "platform/stored_file.h"

namespace quillet {

namespace {

std::optional<std::string> textAt(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    // A value of another type counts as absent, so a build written as the number 42 is ignored.
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace

std::optional<AppInfo> AppInfo::fromJson(const std::string& text)
{
    // The false turns exceptions off; bad text comes back as a discarded value instead.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    AppInfo info;
    info.shortVersion = textAt(json, "shortVersion").value_or("");
    info.build = textAt(json, "build").value_or("");
    info.usageHost = textAt(json, "usageHost").value_or("");
    info.usageKey = textAt(json, "usageKey").value_or("");
    // These two stay optional, so an absent key can be told from an empty text.
    info.updateFeed = textAt(json, "updateFeed");
    info.updatePublicKey = textAt(json, "updatePublicKey");
    info.extraCaFile = textAt(json, "extraCaFile").value_or("");
    return info;
}

AppInfo AppInfo::builtIn() { return fromJson(kBuiltInInfo).value_or(AppInfo {}); }

AppInfo AppInfo::current()
{
    const char* path = std::getenv("QUILLET_INFO_FILE");
    // A variable set to an empty text counts as unset.
    if (!path || !*path)
        return builtIn();
    const auto contents = StoredFile::read(path, 1 << 20);
    std::string problem;
    switch (contents.state) {
    case StoredFile::State::regular:
        if (auto info = fromJson(contents.bytes))
            return *info;
        problem = "not a JSON object";
        break;
    case StoredFile::State::missing:
        problem = "no such file";
        break;
    default:
        problem = contents.problem;
        break;
    }
    qCWarning(Log::app()).noquote()
        << QStringLiteral("The info file could not be read: %1").arg(QString::fromStdString(problem));
    return {};
}

} // namespace quillet
