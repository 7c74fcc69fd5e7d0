/*
 * Speaks text by storing it in an undrawn accessible object and sending an alert event for that
 * object. The announcer registers the object with Qt's accessibility cache, which then owns it, so
 * the destructor removes it by id instead of deleting the pointer.
 */
#include "platform/linux/accessible_announcer.h"

#include <QCoreApplication>
#include <QRect>

namespace quillet {

// A text object that is never drawn: it exists only to carry the words.
class AccessibleAnnouncer::Label final : public QAccessibleInterface {
public:
    explicit Label(QObject* anchor) : anchor_(anchor) {}

    // The anchor is the announcer itself, which drops this label in its own destructor, so the
    // pointer stays good as long as the label lives.
    bool isValid() const override { return anchor_ != nullptr; }
    QObject* object() const override { return anchor_; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Hangs the label under the application, since it belongs to no window.
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Both kinds give the same words, whichever one a reader asks for.
        return t == QAccessible::Name || t == QAccessible::Description ? text_ : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Name)
            text_ = text;
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }

private:
    QObject* anchor_;
    QString text_;
};

AccessibleAnnouncer::AccessibleAnnouncer(QObject* parent)
    : QObject(parent)
    , label_(new Label(this))
    , id_(QAccessible::registerAccessibleInterface(label_))
{
}

AccessibleAnnouncer::~AccessibleAnnouncer() { QAccessible::deleteAccessibleInterface(id_); }

void AccessibleAnnouncer::announce(const QString& text)
{
    // Set first: the event carries no words, so a listener reads them back through text().
    label_->setText(QAccessible::Name, text);
    QAccessibleEvent event(label_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace quillet
