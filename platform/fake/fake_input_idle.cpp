#include "platform/fake/fake_input_idle.h"
