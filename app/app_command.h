#pragma once
#include "core/app_command.h"
