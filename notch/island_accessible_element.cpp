/*
 * Answers screen-reader queries for a widget that has no visible text of its own. The element's
 * constructor registers a factory with Qt, which wraps each such element in a static-text
 * interface. That interface keeps no copies: it reads name and value back from the element on each
 * query, while setTexts stores both and announces the value.
 */
#include "notch/island_accessible_element.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quillet {
namespace {

class ElementInterface final : public QAccessibleWidget {
public:
    explicit ElementInterface(IslandAccessibleElement* element) : QAccessibleWidget(element, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* element = static_cast<const IslandAccessibleElement*>(widget());
        if (t == QAccessible::Name)
            return element->name();
        if (t == QAccessible::Value)
            return element->value();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

QAccessibleInterface* elementFactory(const QString&, QObject* object)
{
    // The factory can be asked about objects of other classes too; null declines them.
    if (auto* element = qobject_cast<IslandAccessibleElement*>(object))
        return new ElementInterface(element);
    return nullptr;
}

} // namespace

IslandAccessibleElement::IslandAccessibleElement(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(elementFactory);
        return true;
    }();
    (void)factoryInstalled;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void IslandAccessibleElement::setTexts(const QString& name, const QString& value)
{
    // Repeating the same pair returns here, so callers may call often without causing repeated
    // announcements.
    if (name == name_ && value == value_)
        return;
    name_ = name;
    value_ = value;
    setAccessibleName(name);
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

QString IslandAccessibleElement::value() const { return valueSource_ ? valueSource_() : value_; }

} // namespace quillet
