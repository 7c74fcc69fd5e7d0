#include "settings/settings_notifier.h"
