/*
 * Reads the packed flame pages on a pool thread and delivers them, or nothing, on the main thread.
 * `load` runs `readResource`, which runs `decode`; each step that fails ends in an empty optional,
 * so callers have one case to handle.
 */
#include "effects/wildfire/wildfire_flames.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QThreadPool>

#include <cstring>
#include <memory>
#include <span>

#include "platform/log.h"

namespace quillet {

const QString WildfireFlames::resource = QStringLiteral(":/resources/WildfireFlames.ktx.z");

std::optional<std::vector<QImage>> WildfireFlames::decode(const QByteArray& compressed)
{
    const auto frame = std::as_bytes(std::span(compressed.constData(), std::size_t(compressed.size())));
    // The declared length is the file's word: refused before anything is made of it.
    if (!WildfireFlameFile::declaredLength(frame))
        return std::nullopt;
    // An empty array is how qUncompress reports damaged data.
    const QByteArray bytes = qUncompress(compressed);
    if (bytes.isEmpty())
        return std::nullopt;
    const auto all = std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())));
    // The parsed header supplies the sizes and offsets that the copy below relies on, so nothing
    // is copied unless it parses.
    const auto file = WildfireFlameFile::parse(all);
    if (!file)
        return std::nullopt;
    std::vector<QImage> pages;
    for (int layer = 0; layer < file->layers; ++layer) {
        QImage page(file->width, file->height, QImage::Format_Grayscale16);
        if (page.isNull())
            return std::nullopt;
        // Copied row by row because the file's row stride and the QImage's may differ; a pixel is
        // two bytes in both.
        const char* rows = bytes.constData() + file->imageOffset(layer);
        for (int y = 0; y < file->height; ++y)
            std::memcpy(page.scanLine(y), rows + std::uint64_t(y) * file->bytesPerRow, std::size_t(file->width) * 2);
        pages.push_back(std::move(page));
    }
    return pages;
}

std::optional<std::vector<QImage>> WildfireFlames::readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

void WildfireFlames::load(const QString& path, std::function<bool()> alive, Done done)
{
    QThreadPool::globalInstance()->start([path, alive = std::move(alive), done = std::move(done)] {
        // Held by a shared pointer so that copying the queued lambda does not copy the pages.
        auto pages = std::make_shared<std::optional<std::vector<QImage>>>(readResource(path));
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Queued to the application object: the answer runs on the main thread.
        QMetaObject::invokeMethod(app, [pages, alive, done] {
            // Asked on the main thread, right before `done`, so the receiver cannot go away
            // between the two.
            if (alive && !alive())
                return;
            if (!*pages)
                qCWarning(Log::effects(), "Wildfire couldn't read its flame pictures; it draws its own");
            done(std::move(*pages));
        }, Qt::QueuedConnection);
    });
}

} // namespace quillet
