#include "cover/break_cover_window.h"
