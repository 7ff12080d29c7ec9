// Makes the game's desktop icon from its title picture: the title, scaled to
// fill a square tile, over a dark glowing background with rounded corners.
// Usage: calbra-game-icon TITLE.jpg OUTPUT.png SIZE
//        calbra-game-icon TITLE.jpg OUTPUT.argb SIZE[,SIZE...]
// The ".argb" form is what the game hands the window manager as
// _NET_WM_ICON: for each size, 32-bit width and height, then the pixels as
// 32-bit ARGB (not premultiplied), row by row from the top; little-endian.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

QImage MakeIcon(const QImage& title, int size)
{
    // Keep the lit part of the title: the bounding box of its bright pixels.
    QRect lit;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x)
            if (qGray(title.pixel(x, y)) > 48) lit |= QRect(x, y, 1, 1);
    if (lit.isEmpty()) lit = title.rect();
    QImage text = title.copy(lit.adjusted(-2, -2, 2, 2));

    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath tile;
    const qreal margin = size * 0.04, radius = size * 0.18;
    tile.addRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), radius, radius);
    QRadialGradient glow(size * 0.5, size * 0.62, size * 0.7);
    glow.setColorAt(0.0, QColor(120, 40, 10));
    glow.setColorAt(0.45, QColor(40, 14, 24));
    glow.setColorAt(1.0, QColor(8, 8, 20));
    p.fillPath(tile, glow);
    p.setClipPath(tile);
    // The title, as wide as the tile allows, drawn additively like the game
    // draws it, so its black surround adds nothing.
    const qreal width = size - 2 * margin - size * 0.08;
    const qreal height = width * text.height() / text.width();
    QRectF target((size - width) / 2, (size - qMin(height, size * 0.8)) / 2, width, qMin(height, size * 0.8));
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(target, text);
    p.end();
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TITLE.jpg OUTPUT.png SIZE\n       %s TITLE.jpg OUTPUT.argb SIZE[,SIZE...]\n",
                     argv[0], argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const bool raw = output.endsWith(QStringLiteral(".argb"));
    std::vector<int> sizes;
    for (const QString& field : QString::fromLocal8Bit(argv[3]).split(QLatin1Char(',')))
        sizes.push_back(field.toInt());
    QImage title(QString::fromLocal8Bit(argv[1]));
    bool sizesGood = !sizes.empty() && (raw || sizes.size() == 1);
    for (int size : sizes)
        sizesGood = sizesGood && size >= 16 && size <= 1024;
    if (!sizesGood || title.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s or bad size\n", argv[0], argv[1]);
        return 1;
    }
    if (!raw)
        return MakeIcon(title, sizes[0]).save(output, "PNG") ? 0 : 1;

    std::ofstream out(argv[2], std::ios::binary);
    auto put = [&](quint32 v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        out.write(b, 4);
    };
    for (int size : sizes) {
        const QImage plain = MakeIcon(title, size).convertToFormat(QImage::Format_ARGB32);
        put(static_cast<quint32>(size));
        put(static_cast<quint32>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                put(plain.pixel(x, y));
    }
    return out.good() ? 0 : 1;
}
