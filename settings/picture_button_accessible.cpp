/*
 * Supplies the accessibility interface for three widget classes, picked by class name in a factory
 * that install registers with Qt. Value and selection are read from the widget's properties on
 * each query, so a changed property needs no copying here.
 */
#include "settings/picture_button_accessible.h"

#include <QAbstractButton>
#include <QVariant>

namespace quillet {
namespace {

QAccessibleInterface* make(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("quillet::EffectChoiceRow") || className == QLatin1String("quillet::EffectTile"))
        return new PictureButtonAccessible(widget, QAccessible::Button);
    if (className == QLatin1String("quillet::OptionPictureView"))
        return new PictureButtonAccessible(widget, QAccessible::Graphic);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

PictureButtonAccessible::PictureButtonAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

void PictureButtonAccessible::install()
{
    // A static local is initialised once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(make);
        return true;
    }();
    (void)installed;
}

QString PictureButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return widget()->property(kValue).toString();
    return QAccessibleWidget::text(t);
}

QAccessible::State PictureButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Reporting a graphic as invisible is what makes a screen reader pass over it.
    if (role() == QAccessible::Graphic)
        s.invisible = true;
    const QVariant selected = widget()->property(kSelected);
    // A property that was never set is invalid, and the widget then isn't selectable at all; one
    // set to false reads as selectable but not selected.
    if (selected.isValid()) {
        s.selectable = true;
        s.selected = selected.toBool();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isDown())
        s.pressed = true;
    return s;
}

} // namespace quillet
