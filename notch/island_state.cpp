/*
 * Holds one island's values and announces their changes. The setters share assign(), which stores
 * before it emits changed(), so a directly connected slot reads the new value. Setters leave one
 * another's fields alone: a new geometry does not recompute the closed width or the open size.
 */
#include "notch/island_state.h"

namespace quillet {

IslandState::IslandState(const NotchGeometry& geometry, TimerDisplay::Ears ears, QObject* parent)
    : QObject(parent),
      geometry_(geometry),
      closedWidth_(geometry.closedWidth(earWidth(ears))),
      openSize_(geometry.openSize(IslandContent::timer))
{
}

double IslandState::earWidth(TimerDisplay::Ears ears)
{
    switch (ears) {
    case TimerDisplay::Ears::none:
        return NotchGeometry::kEarWidthNone;
    case TimerDisplay::Ears::normal:
        return NotchGeometry::kEarWidthNormal;
    case TimerDisplay::Ears::wide:
        return NotchGeometry::kEarWidthWide;
    }
    return NotchGeometry::kEarWidthNormal;
}

template <class T>
void IslandState::assign(T& stored, const T& value)
{
    // An equal value is still written, since two values can compare equal and yet differ, as 0.0
    // and -0.0 do.
    if (stored == value) {
        stored = value;
        return;
    }
    stored = value;
    emit changed();
}

void IslandState::setGeometry(const NotchGeometry& value) { assign(geometry_, value); }
void IslandState::setOpenness(double value) { assign(openness_, value); }
void IslandState::setIsOpen(bool value) { assign(isOpen_, value); }
void IslandState::setClosedWidth(double value) { assign(closedWidth_, value); }
void IslandState::setContent(IslandContent value) { assign(content_, value); }
void IslandState::setOpenSize(NotchGeometry::Size value) { assign(openSize_, value); }
void IslandState::setHiddenAmount(double value) { assign(hiddenAmount_, value); }

} // namespace quillet
