#include "platform/fake/fake_window_hints.h"
