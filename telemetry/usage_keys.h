// The settings keys of the usage telemetry. They stay out of the settings
// table on purpose: resetting the settings leaves the sharing switch and the
// install's identity alone.
#pragma once

namespace quillet::UsageKeys {

inline constexpr const char* kSharing = "usageSharing";             // Bool; missing or not a Bool: on
inline constexpr const char* kNoticeShown = "usageNoticeShown";     // Bool, written by the intro
inline constexpr const char* kOrigin = "usageOrigin";               // "new" or "update", written once
inline constexpr const char* kFirstLaunchSent = "usageFirstLaunchSent"; // Bool, never cleared
inline constexpr const char* kInstallId = "usageInstallID";         // random upper-case UUID

} // namespace quillet::UsageKeys
