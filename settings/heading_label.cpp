/*
 * Gives heading labels an accessibility interface with the Heading role, made by a factory that
 * the first HeadingLabel constructed installs for the whole process.
 */
#include "settings/heading_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quillet {
namespace {

class HeadingAccessible : public QAccessibleWidget {
public:
    explicit HeadingAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override
    {
        // The base class would not look at the label's text for a name.
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* headingFactory(const QString& className, QObject* object)
{
    // The name is matched with its namespace, as the meta-object gives it. Null for other classes
    // lets Qt go on to its other factories.
    if (className == QLatin1String("quillet::HeadingLabel") && object && object->isWidgetType())
        return new HeadingAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

HeadingLabel::HeadingLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    (void)installed;
    setTextFormat(Qt::PlainText);
}

} // namespace quillet
