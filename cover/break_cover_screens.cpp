#include "cover/break_cover_screens.h"
#include "cover/break_cover_window.h"
