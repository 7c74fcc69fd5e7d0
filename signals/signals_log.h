// The logging categories of this folder that platform/log.h does not list.
#pragma once

#include "platform/log.h"

namespace quillet::Log {

inline const QLoggingCategory& alerts() { return makeLogger("alerts"); }

} // namespace quillet::Log
