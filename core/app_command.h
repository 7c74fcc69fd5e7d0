// Every user action as one value. (Being moved here from app/ so views below
// the composition root can name commands.)
#pragma once

#include "app/app_command.h"
