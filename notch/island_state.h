// One island's observable state: where the notch is, how far the island is
// open, what it shows when open and how far it has slid away. The notch
// controller writes it; the island's views read it. Main thread only.
#pragma once

#include <QObject>

#include "core/island_content.h"
#include "core/notch_geometry.h"
#include "timer/timer_display.h"

namespace quillet {

class IslandState : public QObject {
    Q_OBJECT
    Q_PROPERTY(double openness READ openness WRITE setOpenness NOTIFY changed)
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen NOTIFY changed)
    Q_PROPERTY(double closedWidth READ closedWidth WRITE setClosedWidth NOTIFY changed)
    Q_PROPERTY(double hiddenAmount READ hiddenAmount WRITE setHiddenAmount NOTIFY changed)

public:
    // A closed island showing the timer.
    IslandState(const NotchGeometry& geometry, TimerDisplay::Ears ears, QObject* parent = nullptr);

    // Width of the ear areas beside a notch for the display's ears.
    static double earWidth(TimerDisplay::Ears ears);

    const NotchGeometry& geometry() const { return geometry_; }
    // 0 closed ... 1 open; stored as given, clamped where it is used.
    double openness() const { return openness_; }
    bool isOpen() const { return isOpen_; }
    double closedWidth() const { return closedWidth_; }
    IslandContent content() const { return content_; }
    NotchGeometry::Size openSize() const { return openSize_; }
    // 0 shown ... 1 slid fully out of sight.
    double hiddenAmount() const { return hiddenAmount_; }

    // Each setter stores an equal value silently; only a real change is
    // announced, synchronously.
    void setGeometry(const NotchGeometry& value);
    void setOpenness(double value);
    void setIsOpen(bool value);
    void setClosedWidth(double value);
    void setContent(IslandContent value);
    void setOpenSize(NotchGeometry::Size value);
    void setHiddenAmount(double value);

signals:
    void changed();

private:
    template <class T>
    void assign(T& stored, const T& value);

    NotchGeometry geometry_;
    double openness_ = 0;
    bool isOpen_ = false;
    double closedWidth_ = 0;
    IslandContent content_ = IslandContent::timer;
    NotchGeometry::Size openSize_;
    double hiddenAmount_ = 0;
};

} // namespace quillet
