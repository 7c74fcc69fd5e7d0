// The profile now lives with the other pure rules.
#pragma once

#include "core/hardware_profile.h"
