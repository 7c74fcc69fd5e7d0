/*
 * Looks a frame up by key in a list ordered by use and, on a miss, draws it and evicts from the
 * tail until it fits the budget.
 */
#include "previews/preview_frame_cache.h"

namespace quillet {

QImage PreviewFrameCache::frame(
    const QString& key, QSize pixels, qreal devicePixelRatio, const std::function<void(QImage&)>& draw)
{
    if (pixels.width() < 1 || pixels.height() < 1)
        return {};
    // Size and ratio are not compared, so the key has to tell them apart.
    for (auto it = frames_.begin(); it != frames_.end(); ++it) {
        if (it->first == key) {
            frames_.splice(frames_.begin(), frames_, it);
            return frames_.front().second;
        }
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    draw(image);
    ++draws_;
    const auto size = std::size_t(image.sizeInBytes());
    // A frame larger than the whole budget is drawn but not kept.
    if (size > kBudgetBytes)
        return image;
    // With 7 MiB held and a 2 MiB frame to add, tail frames go until at most 6 MiB remain.
    while (!frames_.empty() && bytes_ + size > kBudgetBytes) {
        bytes_ -= std::size_t(frames_.back().second.sizeInBytes());
        frames_.pop_back();
    }
    frames_.emplace_front(key, image);
    bytes_ += size;
    return image;
}

void PreviewFrameCache::clear()
{
    frames_.clear();
    bytes_ = 0;
}

} // namespace quillet
