// A row that shows a picker's chosen option (a small thumbnail and its
// title, with a chevron, in a rounded capsule) beside the row's title and
// optional detail, and opens the picker when clicked, or on Space or
// Return when focused. It follows the settings as they change.
#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <memory>

#include "core/effect_picker.h"

class QLabel;

namespace quillet {

class RowThumbnail;
struct SettingsContext;

class EffectChoiceRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kMinHeight = 38;
    static constexpr int kCapsuleRadius = 8;
    static constexpr int kGap = 8;

    EffectChoiceRow(SettingsContext& context, EffectPicker picker, const QString& title,
        std::function<void(EffectPicker)> openPicker, QWidget* parent = nullptr);
    ~EffectChoiceRow() override;

    EffectPicker picker() const { return picker_; }
    void setDetail(const QString& detail);
    QString detail() const;
    QLabel* detailLabel() const { return detail_; }
    // The chosen option's title, as the row shows and announces it.
    QString value() const;
    void setLive(bool live);
    // The corner radius of the thumbnail's shape.
    void setCornerRadius(double radius);
    RowThumbnail& thumbnail() const { return *thumbnail_; }
    // Where the capsule and the thumbnail are drawn.
    QRectF capsuleRect() const;
    QRectF thumbnailRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    double capsuleWidth() const;

    SettingsContext& context_;
    EffectPicker picker_;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    QString value_;
    double radius_ = 6;
    std::unique_ptr<RowThumbnail> thumbnail_;
};

} // namespace quillet
