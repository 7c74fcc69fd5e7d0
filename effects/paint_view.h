// The root view of a painted effect: a plain, see-through widget that never
// takes the mouse and is no accessibility element; the effect paints into
// it or into children it adds.
#pragma once

#include <QWidget>

namespace quillet {

class PaintView : public QWidget {
    Q_OBJECT

public:
    explicit PaintView(QWidget* parent = nullptr);
};

} // namespace quillet
