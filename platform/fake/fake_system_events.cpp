#include "platform/fake/fake_system_events.h"
