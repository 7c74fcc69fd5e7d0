// Fixed frames of the settings pictures, in memory only: a picture that does
// not move is drawn once per key (what it shows and its size in device
// pixels) and then copied. Least recently used frames go first past the
// budget; the window's ticker empties it when the window closes.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <functional>
#include <list>
#include <utility>

namespace quillet {

class PreviewFrameCache {
public:
    static constexpr std::size_t kBudgetBytes = 8u << 20;

    // The frame of `key`, drawn by `draw` into a clear image of `pixels` when
    // it is not kept yet. An empty size gives a null image and draws nothing.
    QImage frame(const QString& key, QSize pixels, qreal devicePixelRatio, const std::function<void(QImage&)>& draw);

    void clear();
    std::size_t count() const { return frames_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Frames drawn since the cache was made.
    int draws() const { return draws_; }

private:
    std::list<std::pair<QString, QImage>> frames_; // most recent first
    std::size_t bytes_ = 0;
    int draws_ = 0;
};

} // namespace quillet
