// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-icons: the desktop icons of the game and of its level-set files,
// drawn from one description of shapes, either painted into a PNG of a size
// or written as a scalable SVG.
//
//   calbra-icons game|levels SIZE OUTPUT.png    SIZE from 16 to 1024 pixels
//   calbra-icons game|levels scalable OUTPUT.svg
//   calbra-icons game|levels SIZE[,SIZE...] OUTPUT.argb
//       the raw form the game hands the window manager as _NET_WM_ICON: for
//       each size, 32-bit width and height, then the pixels as 32-bit ARGB
//       (not premultiplied), row by row from the top; all little-endian.
//
// The game's mark is what a player knows it by, and reads at 16 pixels: a
// flame with the ball rolling into it, on a dark tile. The level-set icon is
// a sheet of paper carrying the same mark.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// The icons are drawn in a box of 256 x 256 units.
constexpr double kBox = 256.0;

struct Stop {
    double at;
    QColor colour;
};

// A path filled with a radial gradient (a single stop: one colour), with an
// optional outline.
struct Shape {
    QPainterPath path;
    QPointF centre;
    double radius = 1.0;
    std::vector<Stop> stops;
    QColor outline = Qt::transparent;
    double outlineWidth = 0.0;
};

QPainterPath Flame()
{
    QPainterPath p(QPointF(120, 14));
    p.cubicTo(136, 58, 198, 90, 192, 150);
    p.cubicTo(188, 200, 152, 228, 114, 228);
    p.cubicTo(70, 228, 38, 196, 42, 150);
    p.cubicTo(45, 116, 68, 98, 82, 64);
    p.cubicTo(90, 90, 98, 102, 108, 106);
    p.cubicTo(102, 74, 110, 42, 120, 14);
    p.closeSubpath();
    return p;
}

QPainterPath FlameCore()
{
    QPainterPath p(QPointF(116, 92));
    p.cubicTo(130, 124, 162, 146, 158, 180);
    p.cubicTo(155, 206, 136, 218, 116, 218);
    p.cubicTo(94, 218, 78, 204, 78, 180);
    p.cubicTo(78, 150, 106, 128, 116, 92);
    p.closeSubpath();
    return p;
}

QPainterPath Circle(double x, double y, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(x, y), r, r);
    return p;
}

// The game's mark on its tile, in the whole box.
std::vector<Shape> GameMark()
{
    std::vector<Shape> shapes;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    shapes.push_back({tile, {128, 150}, 190, {{0, QColor(0x5a, 0x1c, 0x0c)}, {0.55, QColor(0x26, 0x0c, 0x26)}, {1, QColor(0x0a, 0x0a, 0x1e)}}});
    shapes.push_back({Flame(), {116, 190}, 170,
                      {{0, QColor(0xff, 0xf2, 0x9a)}, {0.3, QColor(0xff, 0xc0, 0x30)}, {0.7, QColor(0xff, 0x66, 0x10)}, {1, QColor(0xc8, 0x22, 0x08)}}});
    shapes.push_back({FlameCore(), {116, 196}, 90, {{0, QColor(0xff, 0xff, 0xe8)}, {0.6, QColor(0xff, 0xe8, 0x70)}, {1, QColor(0xff, 0xc8, 0x38)}}});
    // The ball, lit from the top left, with a dark rim that keeps it apart
    // from the flame at small sizes.
    shapes.push_back({Circle(180, 184, 54), {162, 164}, 84,
                      {{0, QColor(0xff, 0xff, 0xff)}, {0.18, QColor(0xb8, 0xd0, 0xff)}, {0.6, QColor(0x30, 0x58, 0xd0)}, {1, QColor(0x0a, 0x18, 0x50)}},
                      QColor(0x0a, 0x0a, 0x1e), 10});
    return shapes;
}

// A sheet with a folded corner carrying the mark: a level-set file.
std::vector<Shape> LevelsIcon()
{
    std::vector<Shape> shapes;
    QPainterPath sheet(QPointF(40, 10));
    sheet.lineTo(170, 10);
    sheet.lineTo(222, 62);
    sheet.lineTo(222, 246);
    sheet.lineTo(40, 246);
    sheet.closeSubpath();
    shapes.push_back({sheet, {110, 70}, 260, {{0, QColor(0xff, 0xff, 0xff)}, {1, QColor(0xcc, 0xcc, 0xd8)}}, QColor(0x50, 0x50, 0x60), 8});
    QPainterPath fold(QPointF(170, 10));
    fold.lineTo(170, 62);
    fold.lineTo(222, 62);
    fold.closeSubpath();
    shapes.push_back({fold, {196, 36}, 1, {{0, QColor(0xa8, 0xa8, 0xbc)}}, QColor(0x50, 0x50, 0x60), 6});
    // The mark, smaller, on the lower part of the sheet.
    const QTransform place = QTransform::fromTranslate(54, 86).scale(0.6, 0.6);
    for (Shape s : GameMark()) {
        s.path = place.map(s.path);
        s.centre = place.map(s.centre);
        s.radius *= 0.6;
        s.outlineWidth *= 0.6;
        shapes.push_back(s);
    }
    return shapes;
}

QString Hex(const QColor& c) { return c.name(QColor::HexRgb); }

QByteArray Number(double v) { return QByteArray::number(v, 'f', 2); }

QByteArray Svg(const std::vector<Shape>& shapes)
{
    QByteArray defs, body;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        QByteArray fill = Hex(s.stops.front().colour).toLatin1();
        if (s.stops.size() > 1) {
            const QByteArray id = "g" + QByteArray::number(static_cast<int>(i));
            defs += "    <radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Number(s.centre.x()) +
                    "\" cy=\"" + Number(s.centre.y()) + "\" r=\"" + Number(s.radius) + "\">\n";
            for (const Stop& stop : s.stops)
                defs += "      <stop offset=\"" + Number(stop.at) + "\" stop-color=\"" + Hex(stop.colour).toLatin1() + "\"/>\n";
            defs += "    </radialGradient>\n";
            fill = "url(#" + id + ")";
        }
        QByteArray d;
        for (int k = 0; k < s.path.elementCount(); ++k) {
            const QPainterPath::Element e = s.path.elementAt(k);
            if (e.type == QPainterPath::MoveToElement)
                d += (d.isEmpty() ? "M" : " Z M") + Number(e.x) + " " + Number(e.y);
            else if (e.type == QPainterPath::LineToElement)
                d += " L" + Number(e.x) + " " + Number(e.y);
            else if (e.type == QPainterPath::CurveToElement)
                d += " C" + Number(e.x) + " " + Number(e.y);
            else
                d += " " + Number(e.x) + " " + Number(e.y);
        }
        d += " Z";
        body += "  <path d=\"" + d + "\" fill=\"" + fill + "\"";
        if (s.outlineWidth > 0)
            body += " stroke=\"" + Hex(s.outline).toLatin1() + "\" stroke-width=\"" + Number(s.outlineWidth) +
                    "\" stroke-linejoin=\"round\"";
        body += "/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
           "  <defs>\n" +
           defs + "  </defs>\n" + body + "</svg>\n";
}

QImage Paint(const std::vector<Shape>& shapes, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kBox, size / kBox);
    for (const Shape& s : shapes) {
        QRadialGradient gradient(s.centre, s.radius);
        for (const Stop& stop : s.stops)
            gradient.setColorAt(stop.at, stop.colour);
        if (s.stops.size() == 1)
            p.setBrush(s.stops.front().colour);
        else
            p.setBrush(gradient);
        if (s.outlineWidth > 0)
            p.setPen(QPen(s.outline, s.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            p.setPen(Qt::NoPen);
        p.drawPath(s.path);
    }
    p.end();
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray kind = argc == 4 ? QByteArray(argv[1]) : QByteArray();
    if (kind != "game" && kind != "levels") {
        std::fprintf(stderr, "usage: %s game|levels SIZE|scalable OUTPUT\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::vector<Shape> shapes = kind == "game" ? GameMark() : LevelsIcon();
    const QString output = QString::fromLocal8Bit(argv[3]);
    if (QByteArray(argv[2]) == "scalable") {
        QFile file(output);
        const QByteArray svg = Svg(shapes);
        return file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() ? 0 : 1;
    }
    const bool raw = output.endsWith(QStringLiteral(".argb"));
    std::vector<int> sizes;
    bool good = true;
    for (const QString& field : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','))) {
        bool number = false;
        sizes.push_back(field.toInt(&number));
        good = good && number && sizes.back() >= 16 && sizes.back() <= 1024;
    }
    if (!good || (!raw && sizes.size() != 1)) {
        std::fprintf(stderr, "%s: the size is a number of pixels from 16 to 1024, or scalable\n", argv[0]);
        return 2;
    }
    if (!raw)
        return Paint(shapes, sizes[0]).save(output, "PNG") ? 0 : 1;
    std::ofstream out(argv[3], std::ios::binary);
    auto put = [&](quint32 v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        out.write(b, 4);
    };
    for (int size : sizes) {
        const QImage plain = Paint(shapes, size).convertToFormat(QImage::Format_ARGB32);
        put(static_cast<quint32>(size));
        put(static_cast<quint32>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                put(plain.pixel(x, y));
    }
    return out.good() ? 0 : 1;
}
