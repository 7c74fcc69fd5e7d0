// Writes the wildfire's flame pictures, compressed in Qt's qCompress
// framing, to the path given.
#include <QByteArray>
#include <QFile>

#include <cstdio>

#include "resources/flames/flame_pages.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.ktx.z>\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> ktx = quillet::FlamePages::ktx();
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(ktx.data()), qsizetype(ktx.size()), 9);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(packed) != packed.size()) {
        std::fprintf(stderr, "can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
