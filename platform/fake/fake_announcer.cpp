#include "platform/fake/fake_announcer.h"
