// What a screen reader hears of the settings' picture buttons (the effect
// choice rows and tiles) beyond a plain button: a row's value (the chosen
// option's title) and a tile's selected state. Both come from the widget's
// properties "accessibleValue" and "accessibleSelected". A picture shown on
// its own (the chosen option's) is a graphic it skips.
#pragma once

#include <QAccessibleWidget>

namespace quillet {

class PictureButtonAccessible : public QAccessibleWidget {
public:
    static constexpr const char* kValue = "accessibleValue";
    static constexpr const char* kSelected = "accessibleSelected";

    PictureButtonAccessible(QWidget* widget, QAccessible::Role role);

    // Once per process: the rows and tiles then get this interface.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};

} // namespace quillet
