#include "settings/picture_button_accessible.h"

#include <QAbstractButton>
#include <QVariant>

namespace quillet {
namespace {

QAccessibleInterface* make(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || (className != QLatin1String("quillet::EffectChoiceRow") && className != QLatin1String("quillet::EffectTile")))
        return nullptr;
    return new PictureButtonAccessible(widget);
}

} // namespace

PictureButtonAccessible::PictureButtonAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Button)
{
}

void PictureButtonAccessible::install()
{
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
    const QVariant selected = widget()->property(kSelected);
    if (selected.isValid()) {
        s.selectable = true;
        s.selected = selected.toBool();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isDown())
        s.pressed = true;
    return s;
}

} // namespace quillet
