// A serif headline whose last word is painted with the accent gradient.
#pragma once

#include <QTextLayout>
#include <QWidget>

#include "intro/intro_colours.h"

namespace quillet {

class IntroHeadline final : public QWidget {
    Q_OBJECT
public:
    IntroHeadline(const QString& lead, const QString& word, QWidget* parent = nullptr);

    void setColours(const IntroColours& colours);
    QString text() const { return lead_ + word_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out centred at `width`; returns its height.
    qreal layOut(QTextLayout& layout, qreal width, const QList<QTextLayout::FormatRange>& formats = {}) const;

    QString lead_;
    QString word_;
    IntroColours colours_;
};

} // namespace quillet
