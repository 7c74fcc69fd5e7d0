// The frame every card of the welcome window shares: a rounded rectangle of
// the primary colour at 6 %, 20 px inside, stretched to the place it gets.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quillet {

class WelcomeCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 20;
    // Lines under a card's header start under its title.
    static constexpr int kIndent = 56;
    static constexpr int kPictureWidth = 40;

    explicit WelcomeCard(QWidget* parent = nullptr);

    void setPrimary(const QColor& primary);
    QColor primary() const { return primary_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A wrapping plain text: body, or a greyed callout line that follows the
    // primary colour.
    QLabel* makeText(const QString& text, bool secondary, QWidget* parent);
    static QColor secondary(const QColor& primary);

    virtual void primaryChanged() {}

private:
    void tintSecondary(QLabel* label) const;

    QColor primary_ = Qt::black;
    QList<QPointer<QLabel>> secondaryLabels_;
};

} // namespace quillet
