// The ready-made flame pictures: read and unpacked off the main thread,
// checked as untrusted bytes, and put on the scene's shelf back on the main
// thread. Any failure leaves the shelf empty and the fire draws its own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/wildfire_flame_file.h"

namespace quillet {

class WildfireFlames {
public:
    static const QString resource; // ":/resources/WildfireFlames.ktx.z"

    // One image per page: heat in the low byte, cover in the high byte.
    static std::optional<std::vector<QImage>> decode(const QByteArray& compressed);
    static std::optional<std::vector<QImage>> readResource(const QString& path = resource);

    // Reads `path` on a worker, then calls `done` on the main thread with
    // the pages, or none (logged "Wildfire couldn't read its flame pictures;
    // it draws its own"). `done` is not called when `alive` says no by then.
    using Done = std::function<void(std::optional<std::vector<QImage>>)>;
    static void load(const QString& path, std::function<bool()> alive, Done done);
};

} // namespace quillet
