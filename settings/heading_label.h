// A section or page heading: a plain label that screen readers announce as
// a heading, so they can jump between the parts of a pane.
#pragma once

#include <QLabel>

namespace quillet {

class HeadingLabel : public QLabel {
    Q_OBJECT

public:
    explicit HeadingLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace quillet
