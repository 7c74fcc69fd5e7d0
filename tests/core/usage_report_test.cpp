/*
 * Checks both ends of sending usage reports: the JSON body built from a batch of records, and the
 * outcome read from the server's reply. The body is compared as exact text, so key order and time
 * format count. Replies are judged by status before anything else.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/usage_report.h"

namespace quillet {
namespace {

TEST(UsageReport, BodyHasSortedKeysAndMillisecondStamps)
{
    const std::vector<UsageRecord> batch {
        {"First Launch", 1767256200, "019b78ad-9340-7607-8809-0a0b0c0d0e0f", {{"origin", usageWord("new")}}},
        {"Daily Summary", 1767256201, "019b78ad-9728-7000-8000-000000000000",
            {{"focus_rounds", usageWhole(3)}, {"$geoip_disable", usageFlag(true)}}},
    };
    const auto body = UsageReport::makeBody(batch, "ABCD-1", WallDate::fromUnix(1767256202.5));
    ASSERT_TRUE(body);
    EXPECT_EQ(*body,
        R"({"batch":[)"
        R"({"distinct_id":"ABCD-1","event":"First Launch","options":{"process_person_profile":false},)"
        R"("properties":{"origin":"new"},"timestamp":"2026-01-01T08:30:00.000Z","uuid":"019b78ad-9340-7607-8809-0a0b0c0d0e0f"},)"
        R"({"distinct_id":"ABCD-1","event":"Daily Summary","options":{"process_person_profile":false},)"
        R"("properties":{"$geoip_disable":true,"focus_rounds":3},"timestamp":"2026-01-01T08:30:01.000Z",)"
        R"("uuid":"019b78ad-9728-7000-8000-000000000000"}],"created_at":"2026-01-01T08:30:02.500Z"})");

    // The byte ff is not valid UTF-8, which nlohmann refuses to write, so no body comes back.
    EXPECT_FALSE(UsageReport::makeBody({{"x", 1, "u", {{"bad", usageWord("\xff")}}}}, "id", WallDate {}));
}

TEST(UsageReport, ReadsRepliesByStatusFirst)
{
    using R = UsageSendResult;
    // The reply names the event in upper case, but the outcome must list it in lower case, as
    // makeEventID() writes it. Otherwise the caller could not match it to its record.
    const std::string upper = "019B78AD-9340-7607-8809-0A0B0C0D0E0F";
    const std::string lower = "019b78ad-9340-7607-8809-0a0b0c0d0e0f";
    // A 200 counts as accepted only with an object under "results", and entries marked "retry" are
    // handed back by ID. Retry-After is read as a decimal number of seconds, so 1e1 means 10.
    // Dates, hex, negative numbers and NaN leave the wait unset, but the result is still
    // retryLater.
    struct Row {
        int status;
        std::string body;
        std::optional<std::string> retryAfter;
        R outcome;
    } rows[] = {
        {200, R"({"results":{}})", {}, R::accepted()},
        {200, R"({"status":1})", {}, R::refused()},
        {200, "{}", {}, R::refused()},
        {200, "[]", {}, R::refused()},
        {200, "not json", {}, R::refused()},
        {204, R"({"results":[]})", {}, R::refused()},
        {200, R"({"results":{")" + upper + R"(":{"result":"retry"}}})", {}, R::accepted({lower})},
        {200, R"({"results":{")" + upper + R"(":{"result":"ok"}}})", {}, R::accepted()},
        {503, "", "30", R::retryLater(30)},
        {503, "", "2.5", R::retryLater(2.5)},
        {503, "", " 7 ", R::retryLater(7)},
        {503, "", "1e1", R::retryLater(10)},
        {503, "", "Wed, 21 Oct 2015 07:28:00 GMT", R::retryLater()},
        {503, "", "soon", R::retryLater()},
        {503, "", "-1", R::retryLater()},
        {503, "", "nan", R::retryLater()},
        {503, "", "0x1p3", R::retryLater()},
        {503, "", "5s", R::retryLater()},
        {429, "", {}, R::retryLater()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UsageReport::readReply(row.status, row.body, row.retryAfter), row.outcome)
            << row.status << " " << row.body << " " << row.retryAfter.value_or("");
    for (int status : {404, 408, 429, 500, 502, 504})
        EXPECT_EQ(UsageReport::readReply(status, "", {}), R::retryLater()) << status;
    // The body would pass with a 200, which shows that it is not consulted for these statuses.
    for (int status : {400, 401, 403, 413, 501, 301, 307, 100})
        EXPECT_EQ(UsageReport::readReply(status, R"({"results":{}})", {}), R::refused()) << status;

    // A wait without end is more than any limit, never "no wait".
    const auto forever = UsageReport::readReply(503, "", "inf").retryAfter;
    ASSERT_TRUE(forever);
    EXPECT_TRUE(std::isinf(*forever));
}

TEST(UsageReport, TimestampsOutsideFourDigitYearsAreRefused)
{
    EXPECT_EQ(UsageReport::timestampText(0), "1970-01-01T00:00:00.000Z");
    // Half a second before 1970 belongs to the previous second, so the seconds round down and 500
    // milliseconds remain. Rounding towards zero would give the wrong second.
    EXPECT_EQ(UsageReport::timestampText(-0.5), "1969-12-31T23:59:59.500Z");
    // The year would need more than four digits, so the result is empty. NaN is refused as well.
    EXPECT_FALSE(UsageReport::timestampText(1e300));
    EXPECT_FALSE(UsageReport::timestampText(NAN));
}

} // namespace
} // namespace quillet
