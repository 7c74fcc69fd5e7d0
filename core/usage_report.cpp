/*
 * Builds the JSON body for a batch of usage records and sorts the service's reply into what the
 * sender does next. makeBody stamps the batch and each record through timestampText and gives no
 * body at all if one stamp fails. readReply turns status and body into accepted, retry later or
 * refused, and asks retryAfterSeconds for the wait. Nothing is kept between calls.
 */
#include "core/usage_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <ctime>

namespace quillet::UsageReport {

std::optional<std::string> timestampText(double unixSeconds)
{
    // Years 0 to 9999 keep the four-digit form.
    if (!std::isfinite(unixSeconds) || unixSeconds < -62167219200.0 || unixSeconds >= 253402300800.0)
        return std::nullopt;
    // Floor, unlike a cast, keeps the fraction from going negative before 1970: -0.25 becomes
    // second -1 plus 750 ms.
    double whole = std::floor(unixSeconds);
    int millis = int(std::lround((unixSeconds - whole) * 1000.0));
    // Rounding can reach a full second: 1.9996 gives 1000 ms, which must carry into second 2
    // because the text has only three digits for it.
    if (millis >= 1000) {
        whole += 1;
        millis -= 1000;
    }
    const std::time_t t = std::time_t(whole);
    std::tm parts {};
    if (!gmtime_r(&t, &parts))
        return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
    return std::string(text);
}

std::optional<std::string> makeBody(const std::vector<UsageRecord>& batch, const std::string& installId, WallDate now)
{
    const auto createdAt = timestampText(now.unixTime());
    if (!createdAt)
        return std::nullopt;
    nlohmann::json entries = nlohmann::json::array();
    for (const UsageRecord& record : batch) {
        const auto stamp = timestampText(double(record.time));
        if (!stamp)
            return std::nullopt;
        nlohmann::json entry;
        entry["event"] = record.name;
        entry["uuid"] = record.uuid;
        entry["distinct_id"] = installId;
        entry["timestamp"] = *stamp;
        entry["options"] = {{"process_person_profile", false}};
        entry["properties"] = usagePropertiesJson(record.properties);
        entries.push_back(std::move(entry));
    }
    nlohmann::json body;
    body["created_at"] = *createdAt;
    body["batch"] = std::move(entries);
    try {
        return body.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // text that is not UTF-8
    }
}

std::optional<double> retryAfterSeconds(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    // from_chars ignores the locale, and the number must use up all the text: "2.5" gives 2.5,
    // while "12 s", "+5" and a date give none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || std::isnan(value) || value < 0)
        return std::nullopt;
    return value;
}

UsageSendResult readReply(int status, std::string_view body, const std::optional<std::string>& retryAfter)
{
    if (status >= 200 && status <= 299) {
        // With exceptions turned off, a malformed body comes back as a discarded value. A success
        // status alone is not enough: without a "results" object the batch is refused.
        const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        if (json.is_discarded() || !json.is_object() || json.empty())
            return UsageSendResult::refused();
        const auto results = json.find("results");
        if (results == json.end() || !results->is_object())
            return UsageSendResult::refused();
        std::set<std::string> retry;
        for (const auto& [id, value] : results->items()) {
            // An entry of an unexpected shape is passed over, so its event counts as taken.
            if (!value.is_object())
                continue;
            const auto result = value.find("result");
            if (result == value.end() || !result->is_string())
                continue;
            std::string word = result->get<std::string>();
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (word != "retry")
                continue;
            // Ids go to lower case, the form makeEventID writes, so they can be matched whichever
            // case the reply uses.
            std::string lower = id;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            retry.insert(std::move(lower));
        }
        return UsageSendResult::accepted(std::move(retry));
    }
    // These statuses count as transient; others, such as 400 or 501, refuse the batch. A missing
    // or unreadable wait leaves retryAfter empty.
    switch (status) {
    case 404:
    case 408:
    case 429:
    case 500:
    case 502:
    case 503:
    case 504:
        return UsageSendResult::retryLater(retryAfter ? retryAfterSeconds(*retryAfter) : std::nullopt);
    default:
        return UsageSendResult::refused();
    }
}

} // namespace quillet::UsageReport
