// GLib before Qt: its structs have fields named like Qt's keywords.
#include <gio/gio.h>

#include "platform/linux/x11_desktop_picture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/xcb_properties.h"

namespace quillet {

namespace {

using Failure = DesktopPicture::Failure;
using Clock = std::chrono::steady_clock;

// Null when the program runs on another platform than X11, or before the application object
// exists. picture() then skips the root pixmap and goes straight to the setting.
xcb_connection_t* applicationConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb hands out replies from malloc that the caller owns, so they go back with free, not delete.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The bits per pixel the server stores a depth in; 0 when it lists none.
int bitsPerPixel(xcb_connection_t* c, std::uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Depth and storage differ: a depth of 24 is commonly kept in 32 bits per pixel, but a server
    // may also pack it in 24, so the depth alone doesn't tell how to walk the data.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    return 0;
}

// The picture as the screen shows it: the middle of it, scaled to cover.
QImage filling(const QImage& image, const QSize& pixels)
{
    if (image.size() == pixels || pixels.isEmpty())
        return image;
    // The scaled picture matches the target on one side and overhangs on the other; the overhang
    // is cut equally from both ends. For 4000x3000 onto 1920x1080 it becomes 1920x1440, and the
    // copy starts at y = 180.
    const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2,
        pixels.width(), pixels.height());
}

// Turns a setting's text into a local path. A file URL or an absolute path is accepted; anything
// else, such as a web address or a relative name, counts as no picture.
std::optional<std::string> fromUri(const QString& value)
{
    QString text = value.trimmed();
    if (text.size() >= 2 && (text.startsWith(u'\'') || text.startsWith(u'"')))
        text = text.mid(1, text.size() - 2);
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile().toStdString();
    // A bare path is returned from the text and not from the URL, which would cut it at a '#' or
    // '?' in the file's name.
    if (url.scheme().isEmpty() && text.startsWith(u'/'))
        return text.toStdString();
    return std::nullopt;
}

std::optional<std::string> gnomeSetting()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    // GLib aborts the program when settings are opened for a schema that isn't installed, so the
    // schema is looked up first. TRUE searches the parent sources too.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.background", TRUE);
    if (!schema)
        return std::nullopt;
    std::optional<std::string> path;
    // Reading a key the schema lacks would abort as well.
    if (g_settings_schema_has_key(schema, "picture-uri")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gchar* uri = g_settings_get_string(settings, "picture-uri");
        path = fromUri(QString::fromUtf8(uri));
        g_free(uri);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return path;
}

// Scans Plasma's file line by line and stops at the first Image= entry in a matching section, even
// if fromUri() then finds no usable path in it.
std::optional<std::string> plasmaSetting()
{
    const QString file = QDir::homePath() + QStringLiteral("/.config/plasma-org.kde.plasma.desktop-appletsrc");
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // [Containments][N][Wallpaper][org.kde.image][General] Image=...
    bool inImage = false;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // The containment's number is left open, so
            // [Containments][1][Wallpaper][org.kde.image][General] matches as well as any other.
            // Each header sets the flag anew, which keeps an Image= of another section out.
            inImage = line.startsWith(QStringLiteral("[Containments]"))
                && line.endsWith(QStringLiteral("[Wallpaper][org.kde.image][General]"));
            continue;
        }
        if (inImage && line.startsWith(QStringLiteral("Image=")))
            return fromUri(line.mid(6));
    }
    return std::nullopt;
}

// Two runs of xfconf-query share one deadline: the first lists the properties, the second reads
// the one chosen. If the first takes 1500 of 2000 ms, the second has 500 left.
Expected<std::optional<std::string>, Failure> xfceSetting(Clock::time_point deadline)
{
    const auto left = [&] {
        // Clamped at zero because QProcess takes a negative timeout as "wait forever".
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    QProcess list;
    list.start(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
    // A tool that doesn't start counts as having no setting, not as a failure.
    if (!list.waitForStarted(left()))
        return std::optional<std::string> {};
    if (!list.waitForFinished(left())) {
        // The killed process gets up to 100 ms past the deadline to end, so that the QProcess
        // isn't destroyed while it still runs.
        list.kill();
        list.waitForFinished(100);
        return unexpected(Failure::settingsTimedOut);
    }
    QString property;
    // The first matching line wins, so with several monitors the picture is that of the one listed
    // first.
    for (const QByteArray& line : list.readAllStandardOutput().split('\n'))
        if (line.startsWith("/backdrop/screen0/") && line.endsWith("/workspace0/last-image")) {
            property = QString::fromUtf8(line);
            break;
        }
    if (property.isEmpty())
        return std::optional<std::string> {};
    QProcess get;
    get.start(QStringLiteral("xfconf-query"),
        {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), property});
    // Here a failed start is reported like a timeout, unlike in the first run.
    if (!get.waitForStarted(left()) || !get.waitForFinished(left())) {
        get.kill();
        get.waitForFinished(100);
        return unexpected(Failure::settingsTimedOut);
    }
    return fromUri(QString::fromUtf8(get.readAllStandardOutput()));
}

} // namespace

X11DesktopPicture::X11DesktopPicture(xcb_connection_t* connection, SettingFile setting)
    : connection_(connection)
    , setting_(std::move(setting))
{
    // Filled in here so that picture() can call setting_ without testing it.
    if (!setting_)
        setting_ = desktopSetting;
}

Expected<std::optional<std::string>, Failure> X11DesktopPicture::desktopSetting()
{
    // The variable may hold a list such as "ubuntu:GNOME", hence the search for a part of it.
    // Every desktop that is neither KDE nor Xfce is asked through the GNOME schema.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    if (desktop.contains(QStringLiteral("KDE")))
        return plasmaSetting();
    if (desktop.contains(QStringLiteral("XFCE")))
        return xfceSetting(Clock::now() + kSettingsTimeout);
    return gnomeSetting();
}

Expected<QImage, Failure> X11DesktopPicture::readFile(const std::string& path, const QSize& pixels)
{
    QImageReader reader(QString::fromStdString(path));
    // No decoder allocates more than the cap allows, whatever the header says.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    if (!reader.canRead())
        return unexpected(Failure::fileUnreadable);
    const QSize size = reader.size();
    // A format that can't tell its size before decoding is refused, since the caps below could not
    // be applied.
    if (!size.isValid() || size.isEmpty())
        return unexpected(Failure::fileUnreadable);
    // The product is taken in 64 bits so that it can't overflow an int.
    if (size.width() > kMaxSide || size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return unexpected(Failure::fileTooLarge);
    // Decoded straight to the size that covers the screen.
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && !pixels.isEmpty())
        reader.setScaledSize(size.scaled(pixels, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull())
        return unexpected(Failure::fileUnreadable);
    // Readers that can't scale while decoding deliver the full size here, and filling() scales it;
    // for the others mostly the crop is left. RGB32 is also what fromPixmap() yields.
    return filling(image.convertToFormat(QImage::Format_RGB32), pixels);
}

// The first property that names a pixmap decides: if reading that pixmap fails, the failure is
// returned and the setting is not tried.
Expected<QImage, Failure> X11DesktopPicture::picture(const QRect& area, const QSize& pixels)
{
    xcb_connection_t* c = connection_ ? connection_ : applicationConnection();
    if (c && !xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
            const std::vector<std::uint32_t> ids = Xcb::values32(c, root, Xcb::intern(c, name), XCB_ATOM_PIXMAP, 1);
            if (!ids.empty() && ids[0] != XCB_NONE)
                return fromPixmap(c, ids[0], area, pixels);
        }
    }
    const auto setting = setting_();
    if (!setting)
        return unexpected(setting.error());
    // An empty value is an answer without a picture, kept apart from the failure to get an answer
    // above.
    if (!setting.value())
        return unexpected(Failure::noPicture);
    return readFile(*setting.value(), pixels);
}

Expected<QImage, Failure> X11DesktopPicture::fromPixmap(
    xcb_connection_t* c, xcb_pixmap_t pixmap, const QRect& area, const QSize& pixels)
{
    // Another client's pixmap may be freed at any time: every reply is checked.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), &error));
    if (error || !geometry) {
        std::free(error);
        return unexpected(Failure::pixmapGone);
    }
    // Both depths must be stored in 32 bits, because the copy below takes each pixel as one 32-bit
    // word.
    if ((geometry->depth != 24 && geometry->depth != 32) || bitsPerPixel(c, geometry->depth) != 32)
        return unexpected(Failure::wrongDepth);
    const int w = geometry->width;
    const int h = geometry->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || area.isEmpty())
        return unexpected(Failure::wrongSize);

    // A pixmap over the whole screen is read there only; a smaller one is a
    // tile, read whole and laid from the root's corner.
    const bool covers = area.left() >= 0 && area.top() >= 0 && area.right() < w && area.bottom() < h;
    // QRect::right() is x + width - 1, so an area 1920 wide at x = 0 ends at 1919 and still fits a
    // pixmap 1920 wide. Either choice lies inside the pixmap, as the server answers a request
    // reaching outside with an error.
    const QRect read = covers ? area : QRect(0, 0, w, h);
    if (qint64(read.width()) * read.height() > kMaxPixels)
        return unexpected(Failure::wrongSize);
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, std::int16_t(read.x()), std::int16_t(read.y()),
            std::uint16_t(read.width()), std::uint16_t(read.height()), ~0u),
        &error));
    if (error || !image) {
        std::free(error);
        return unexpected(Failure::pixmapGone);
    }
    // The loops below index by width and height alone, so the reply must really hold that many
    // bytes.
    const qint64 bytes = xcb_get_image_data_length(image.get());
    if (bytes < qint64(read.width()) * read.height() * 4)
        return unexpected(Failure::wrongSize);
    QImage part(read.width(), read.height(), QImage::Format_RGB32);
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    for (int y = 0; y < read.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(part.scanLine(y));
        // Rows of 32-bit pixels need no padding, so row y starts at y * width. The top byte is
        // forced to 0xff because RGB32 expects it and the pixmap may hold anything there.
        for (int x = 0; x < read.width(); ++x)
            line[x] = data[qsizetype(y) * read.width() + x] | 0xff000000u;
    }
    QImage screen = part;
    if (!covers) {
        screen = QImage(area.size(), QImage::Format_RGB32);
        // C++ keeps the sign in %, so a negative coordinate needs the second step: for v = -1 and
        // n = 256, -1 + 256 = 255, the tile's last column.
        const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
        for (int y = 0; y < area.height(); ++y) {
            // With a tile 256 high, an area starting at y = 1080 begins on tile row 56.
            const auto* from = reinterpret_cast<const std::uint32_t*>(part.constScanLine(wrap(area.y() + y, h)));
            auto* to = reinterpret_cast<std::uint32_t*>(screen.scanLine(y));
            for (int x = 0; x < area.width(); ++x)
                to[x] = from[wrap(area.x() + x, w)];
        }
    }
    return filling(screen, pixels);
}

} // namespace quillet
