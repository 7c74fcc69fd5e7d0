// The desktop picture read as outside input on a private X server: the root
// pixmap another client set (whole, tiled, or named under the older
// property), each way it can be wrong, and the picture file a desktop's
// setting names, capped before it is decoded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/x11_desktop_picture.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using testing::PrivateDisplay;
using Failure = DesktopPicture::Failure;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Another program that sets the root's picture properties.
class Setter {
public:
    explicit Setter(const QByteArray& display) : c_(xcb_connect(display.constData(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Setter() { xcb_disconnect(c_); }
    Setter(const Setter&) = delete;
    Setter& operator=(const Setter&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_); }

    // A pixmap of `depth`, filled with `pixel`.
    xcb_pixmap_t pixmap(std::uint8_t depth, int w, int h, std::uint32_t pixel)
    {
        const xcb_pixmap_t id = xcb_generate_id(c_);
        xcb_create_pixmap(c_, depth, id, root_, std::uint16_t(w), std::uint16_t(h));
        fill(id, 0, 0, w, h, pixel);
        return id;
    }
    void fill(xcb_pixmap_t id, int x, int y, int w, int h, std::uint32_t pixel)
    {
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        xcb_create_gc(c_, gc, id, XCB_GC_FOREGROUND, &pixel);
        const xcb_rectangle_t rect {std::int16_t(x), std::int16_t(y), std::uint16_t(w), std::uint16_t(h)};
        xcb_poly_fill_rectangle(c_, id, gc, 1, &rect);
        xcb_free_gc(c_, gc);
        sync();
    }
    void free(xcb_pixmap_t id)
    {
        xcb_free_pixmap(c_, id);
        sync();
    }
    void set(const char* property, std::uint32_t value)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom(property), XCB_ATOM_PIXMAP, 32, 1, &value);
        sync();
    }
    void remove(const char* property)
    {
        xcb_delete_property(c_, root_, atom(property));
        sync();
    }

private:
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

class X11DesktopPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        display = std::make_unique<PrivateDisplay>(QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight));
        ASSERT_TRUE(display->isUp());
        setter = std::make_unique<Setter>(display->name());
        ASSERT_TRUE(setter->ok());
        reader = xcb_connect(display->name().constData(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(reader));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        if (reader)
            xcb_disconnect(reader);
    }

    // The picture over the whole screen, with the setting giving `file`.
    Expected<QImage, Failure> read(std::optional<std::string> file = std::nullopt, QRect area = {0, 0, kWidth, kHeight})
    {
        X11DesktopPicture picture(reader, [file]() -> Expected<std::optional<std::string>, Failure> { return file; });
        return picture.picture(area, area.size());
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<Setter> setter;
    xcb_connection_t* reader = nullptr;
    QTemporaryDir folder;
};

TEST_F(X11DesktopPictureTest, ThePixmapOnTheRootIsThePictureWholeOrTiled)
{
    // A picture over the whole root, with a mark where the second half of it begins.
    const xcb_pixmap_t whole = setter->pixmap(24, kWidth, kHeight, 0x2060c0);
    setter->fill(whole, 320, 0, 320, 480, 0xc04020);
    setter->set("_XROOTPMAP_ID", whole);
    const auto left = read();
    ASSERT_TRUE(left) << DesktopPicture::describe(left.error());
    EXPECT_EQ(left->size(), QSize(kWidth, kHeight));
    EXPECT_EQ(left->format(), QImage::Format_RGB32);
    EXPECT_EQ(left->pixelColor(100, 200), QColor(0x20, 0x60, 0xc0));
    EXPECT_EQ(left->pixelColor(500, 200), QColor(0xc0, 0x40, 0x20));
    // A screen of its own over the right half reads only there.
    const auto right = read(std::nullopt, QRect(320, 0, 320, 480));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->size(), QSize(320, 480));
    EXPECT_EQ(right->pixelColor(10, 10), QColor(0xc0, 0x40, 0x20));

    // A 4x4 tile, half and half, repeats from the root's corner.
    const xcb_pixmap_t tile = setter->pixmap(24, 4, 4, 0x00ff00);
    setter->fill(tile, 2, 0, 2, 4, 0x0000ff);
    setter->set("_XROOTPMAP_ID", tile);
    const auto tiled = read(std::nullopt, QRect(1, 0, 8, 4));
    ASSERT_TRUE(tiled) << DesktopPicture::describe(tiled.error());
    const QColor green(0, 255, 0), blue(0, 0, 255);
    const QColor expected[8] = {green, blue, blue, green, green, blue, blue, green};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(tiled->pixelColor(x, 2), expected[x]) << x;

    // Only the older property, as some picture setters leave it.
    setter->remove("_XROOTPMAP_ID");
    setter->set("ESETROOT_PMAP_ID", whole);
    const auto older = read();
    ASSERT_TRUE(older);
    EXPECT_EQ(older->pixelColor(100, 200), QColor(0x20, 0x60, 0xc0));
}

TEST_F(X11DesktopPictureTest, AWrongPixmapIsRefusedBeforeAByteOfItIsRead)
{
    // A plain colour on the root (xsetroot) is no picture.
    if (!QStandardPaths::findExecutable(QStringLiteral("xsetroot")).isEmpty()) {
        ASSERT_TRUE(display->run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")}));
    }
    const auto none = read();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), Failure::noPicture);

    const xcb_pixmap_t gone = setter->pixmap(24, kWidth, kHeight, 0x808080);
    setter->set("_XROOTPMAP_ID", gone);
    setter->free(gone);
    const auto freed = read();
    ASSERT_FALSE(freed);
    EXPECT_EQ(freed.error(), Failure::pixmapGone);
    EXPECT_FALSE(xcb_connection_has_error(reader)) << "an X error does not break our connection";

    const xcb_pixmap_t mono = setter->pixmap(1, kWidth, kHeight, 1);
    setter->set("_XROOTPMAP_ID", mono);
    const auto depth = read();
    ASSERT_FALSE(depth);
    EXPECT_EQ(depth.error(), Failure::wrongDepth);

    // A property naming no pixmap at all is as good as none.
    setter->set("_XROOTPMAP_ID", 0);
    const auto zero = read();
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error(), Failure::noPicture);
}

TEST_F(X11DesktopPictureTest, ThePictureFileIsCappedBeforeItIsDecodedAndFillsTheScreen)
{
    // No root pixmap: the file the desktop's setting names.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(QColor(10, 10, 10));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            wide.setPixelColor(x, y, QColor(240, 200, 20));
    ASSERT_TRUE(wide.save(path(QStringLiteral("wide.png"))));
    const auto filled = read(path(QStringLiteral("wide.png")).toStdString(), QRect(0, 0, 60, 40));
    ASSERT_TRUE(filled) << DesktopPicture::describe(filled.error());
    EXPECT_EQ(filled->size(), QSize(60, 40));
    // Its middle fills the screen, keeping its shape.
    EXPECT_EQ(filled->pixelColor(30, 20), QColor(240, 200, 20));

    // A header that claims 30000 x 30000 pixels, and nothing behind it.
    {
        QFile huge(path(QStringLiteral("huge.ppm")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("P6\n30000 30000\n255\n");
    }
    {
        QFile broken(path(QStringLiteral("broken.png")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\n this is not a picture");
    }
    struct Row {
        QString file;
        Failure failure;
    };
    const Row rows[] = {
        {QStringLiteral("huge.ppm"), Failure::fileTooLarge},
        {QStringLiteral("broken.png"), Failure::fileUnreadable},
        {QStringLiteral("missing.jpg"), Failure::fileUnreadable},
    };
    for (const Row& row : rows) {
        const auto result = read(path(row.file).toStdString());
        ASSERT_FALSE(result) << row.file.toStdString();
        EXPECT_EQ(result.error(), row.failure) << row.file.toStdString();
    }

    X11DesktopPicture slow(reader, []() -> Expected<std::optional<std::string>, Failure> {
        return unexpected(Failure::settingsTimedOut);
    });
    const auto late = slow.picture(QRect(0, 0, 10, 10), QSize(10, 10));
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error(), Failure::settingsTimedOut);
}

} // namespace
} // namespace quillet
