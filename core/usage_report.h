// The wire side of usage reports: the body of one batch and the reading of
// the service's reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/usage_event.h"
#include "core/usage_send_result.h"
#include "core/wall_date.h"

namespace quillet::UsageReport {

// "2026-01-01T08:30:00.000Z"; none for a time outside the years 0-9999.
std::optional<std::string> timestampText(double unixSeconds);

// Compact JSON with every object's keys sorted; none when a record cannot be
// encoded.
std::optional<std::string> makeBody(const std::vector<UsageRecord>& batch, const std::string& installId, WallDate now);

// Seconds from a Retry-After field: a whole decimal number >= 0 after
// trimming; "inf" is kept (a wait past any limit); none for anything else.
std::optional<double> retryAfterSeconds(std::string_view text);

UsageSendResult readReply(int status, std::string_view body, const std::optional<std::string>& retryAfter);

} // namespace quillet::UsageReport
