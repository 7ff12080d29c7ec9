// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// A fixed hash of a lattice point: 0..255, the same on every run.
int Hash(int x, int y, int seed)
{
    // The products are taken on unsigned values because they overflow for nearly every point:
    // unsigned arithmetic wraps, where signed overflow would be undefined. Negative coordinates
    // convert cleanly too. Callers pass different seeds so that their patterns do not line up.
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    // Shifting and xoring folds the high bits, where the products mix best, into the low ones;
    // only the lowest eight bits are returned.
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) & 0xFF);
}

// Smooth noise in -1..1: the hash interpolated between lattice points a cell
// apart, for blotches larger than one pixel.
double Smooth(double x, double y, int seed)
{
    // Floor, not a plain cast, keeps fx and fy in 0..1 for negative coordinates as well: -0.25
    // gives x0 = -1 and fx = 0.75.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // Maps a hash of 0 to -1 and one of 255 to 1. The four corners are then blended along x and
    // the two results along y, so neighbouring cells share their corner values and no seam shows
    // between them.
    auto at = [&](int dx, int dy) { return Hash(x0 + dx, y0 + dy, seed) / 127.5 - 1.0; };
    const double top = at(0, 0) * (1 - fx) + at(1, 0) * fx;
    const double bottom = at(0, 1) * (1 - fx) + at(1, 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// qRgb keeps only the low eight bits of each channel, so an unclamped 260 would come out as 4, a
// dark speck in a bright place.
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Adds the same delta to the three channels, which makes a colour lighter or darker without
// tinting it.
QRgb Shade(int r, int g, int b, int delta)
{
    return qRgb(Clamp(r + delta), Clamp(g + delta), Clamp(b + delta));
}

// A new QImage holds undefined pixels, so the fill is needed before a painter blends onto it or
// leaves parts of it bare. The premultiplied format is the one QPainter draws to fastest.
QImage NewImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Grey-blue stone slab, lighter on its top and left edges and darker on its
// bottom and right ones, so that a floor of them shows its joints.
QImage FloorTile()
{
    QImage image = NewImage(TileSize, TileSize);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // Blotches about seven pixels wide, within 9 either way, plus a grain of -4..4 for
            // each pixel. Both depend only on the position in the tile, so every floor tile is the
            // same picture, and the tiles painted over it share that floor.
            int delta = int(Smooth(x / 7.0, y / 7.0, 11) * 9) + Hash(x, y, 12) % 9 - 4;
            // The light edges are tested first, so the top right and bottom left corners come out
            // light. The second ring of pixels gets a weaker step of the same sign, which rounds
            // the bevel.
            if (x == 0 || y == 0) delta += 26;
            else if (x == TileSize - 1 || y == TileSize - 1) delta -= 34;
            else if (x == 1 || y == 1) delta += 10;
            else if (x == TileSize - 2 || y == TileSize - 2) delta -= 14;
            image.setPixel(x, y, Shade(100, 113, 136, delta));
        }
    }
    return image;
}

// Red bricks in four courses with light mortar; each course is offset by half
// a brick from the one above and the pattern repeats across neighbouring tiles.
QImage WallTile()
{
    QImage image = NewImage(TileSize, TileSize);
    // First and last row of each course, both included. The courses are 9, 8, 9 and 8 rows high,
    // and the row left out after each one is mortar: row 18 lies between 17 and 19, keeps course
    // -1 and is painted as mortar.
    static const int tops[4] = {0, 10, 19, 29};
    static const int bottoms[4] = {8, 17, 27, 36};  // mortar below each course
    for (int y = 0; y < TileSize; ++y) {
        int course = -1;
        for (int c = 0; c < 4; ++c) {
            if (y >= tops[c] && y <= bottoms[c]) course = c;
        }
        for (int x = 0; x < TileSize; ++x) {
            const int noise = Hash(x, y, 21) % 11 - 5;
            if (course < 0) {
                image.setPixel(x, y, Shade(158, 150, 140, noise));
                continue;
            }
            // A brick is 18 pixels wide with one pixel of mortar, a period of 19. Odd courses
            // start 9 pixels into a brick. In course 1, x = 9 gives shifted 18 and u = 18, a
            // joint; x = 10 gives u = 0, the left edge of the next brick.
            const int shifted = x + (course % 2 ? 9 : 0);
            const int u = shifted % 19;
            if (u == 18) {
                image.setPixel(x, y, Shade(158, 150, 140, noise));
                continue;
            }
            // The same number for every pixel of one brick, so the whole brick gets one tone in
            // -15..15. For x = 30 in course 1, shifted is 39, 39 / 19 is 2, and the brick is 2 + 7
            // = 9.
            const int brick = shifted / 19 + course * 7;
            const int tone = Hash(brick, course, 22) % 31 - 15;
            int delta = noise + int(Smooth(x / 4.0, y / 3.0, 23) * 6);
            // Light from the top left again. The rows are tested before the columns, so a brick's
            // corners take the shade of its top or bottom row.
            if (y == tops[course]) delta += 30;
            else if (y == bottoms[course]) delta -= 34;
            else if (u == 0) delta += 14;
            else if (u == 17) delta -= 18;
            // The tone goes in full to red but only by a third to green and blue, so bricks differ
            // in how red they are; delta shifts all three channels and changes the brightness
            // alone.
            image.setPixel(x, y, qRgb(Clamp(170 + tone + delta), Clamp(54 + tone / 3 + delta),
                                      Clamp(40 + tone / 3 + delta)));
        }
    }
    return image;
}

// Paints over a finished floor tile from back to front: the glow, the outer flame, the inner
// flame, then the white-hot core.
QImage FlameTile()
{
    QImage image = FloorTile();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    QRadialGradient glow(QPointF(19, 25), 19);
    glow.setColorAt(0.0, QColor(255, 226, 110, 190));
    glow.setColorAt(0.45, QColor(255, 150, 40, 95));
    glow.setColorAt(1.0, QColor(255, 110, 20, 0));
    p.setBrush(glow);
    // The rectangle may cover the whole tile: past the radius of 19 the gradient keeps its last
    // colour, which has alpha 0, and the floor there stays unchanged.
    p.drawRect(0, 0, TileSize, TileSize);

    // One closed outline, clockwise from the main tip: down the right side to the base, up the
    // left side to a smaller tip at (13, 9), into the notch at (16.5, 17) and back to the start.
    // The last point must equal the first or the outline would show a gap.
    QPainterPath outer(QPointF(20, 2));
    outer.cubicTo(QPointF(22, 10), QPointF(31, 15), QPointF(30.5, 25));
    outer.cubicTo(QPointF(30, 32), QPointF(25, 35.5), QPointF(19, 35.5));
    outer.cubicTo(QPointF(13, 35.5), QPointF(7.5, 32), QPointF(7.5, 25.5));
    outer.cubicTo(QPointF(7.5, 19), QPointF(12, 16), QPointF(13, 9));
    outer.cubicTo(QPointF(15.5, 12), QPointF(16, 14), QPointF(16.5, 17));
    outer.cubicTo(QPointF(18, 12), QPointF(20, 8), QPointF(20, 2));
    // This gradient runs upwards, from y = 35 to y = 3, so stop 0 is the yellow at the base and
    // stop 1 the dark red at the tip. The inner flame's gradient runs the same way.
    QLinearGradient body(QPointF(0, 35), QPointF(0, 3));
    body.setColorAt(0.0, QColor(255, 196, 40));
    body.setColorAt(0.5, QColor(255, 120, 20));
    body.setColorAt(1.0, QColor(214, 44, 12));
    p.setBrush(body);
    p.setPen(QPen(QColor(170, 40, 10, 150), 0.8));
    p.drawPath(outer);

    QPainterPath inner(QPointF(19.5, 13));
    inner.cubicTo(QPointF(21, 19), QPointF(26, 22), QPointF(25.5, 28));
    inner.cubicTo(QPointF(25, 32), QPointF(22, 34), QPointF(19, 34));
    inner.cubicTo(QPointF(16, 34), QPointF(12.5, 32), QPointF(12.5, 28));
    inner.cubicTo(QPointF(12.5, 23), QPointF(17, 20), QPointF(19.5, 13));
    QLinearGradient heart(QPointF(0, 34), QPointF(0, 13));
    heart.setColorAt(0.0, QColor(255, 255, 215));
    heart.setColorAt(0.45, QColor(255, 236, 110));
    heart.setColorAt(1.0, QColor(255, 176, 40));
    // The outline pen of the outer flame is still set and would draw a dark edge around the inner
    // one.
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawPath(inner);
    p.setBrush(QColor(255, 255, 240, 220));
    p.drawEllipse(QPointF(19, 29.5), 3.2, 2.6);
    return image;
}

// The shadow goes first, on the floor, so that the ball covers part of it. The segments, the pole
// and the shading are then painted inside a clip in the shape of the ball, and the outline follows
// once the clip is gone.
QImage BallTile()
{
    QImage image = FloorTile();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(QPointF(21, 32), 13, 4);

    const QPointF centre(19, 18);
    const double radius = 14;
    QPainterPath ball;
    ball.addEllipse(centre, radius, radius);
    p.save();
    p.setClipPath(ball);
    static const QColor segments[6] = {QColor(226, 38, 38),  QColor(250, 212, 36),
                                       QColor(36, 92, 224),  QColor(246, 246, 246),
                                       QColor(44, 170, 72),  QColor(250, 128, 28)};
    const QPointF pole(14.5, 12.5);
    // The pies are centred on the pole, not on the ball, which makes the ball look tilted. Their
    // radius of 40 only has to pass the ball's farthest point, about 7 + 14 = 21 away; the clip
    // cuts off the rest.
    const QRectF around(pole.x() - 40, pole.y() - 40, 80, 80);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(segments[i]);
        // drawPie counts angles in sixteenths of a degree, hence the factor 16. Six spans of 60
        // degrees close the circle; the start at 20 merely turns the pattern.
        p.drawPie(around, (20 + 60 * i) * 16, 60 * 16);
    }
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(pole, 2.6, 2.4);
    // The focal point lies up and to the left of the gradient's centre and puts the highlight
    // there. The white fades out by 0.3, and black then deepens towards the far edge to give the
    // ball its volume.
    QRadialGradient light(QPointF(14, 11), 21, QPointF(12, 9));
    light.setColorAt(0.0, QColor(255, 255, 255, 130));
    light.setColorAt(0.3, QColor(255, 255, 255, 0));
    light.setColorAt(0.75, QColor(0, 0, 0, 30));
    light.setColorAt(1.0, QColor(0, 0, 0, 120));
    p.setBrush(light);
    p.drawRect(0, 0, TileSize, TileSize);
    // Ends the clip, which would otherwise cut away the outer half of the outline's pen.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 40, 200), 1.0));
    p.drawEllipse(centre, radius, radius);
    return image;
}

// Painted in layers whose order matters: the planks pixel by pixel, the brace over them, then the
// frame, which covers the outer edge of the brace, and the nails on the frame.
QImage CrateTile()
{
    QImage image = NewImage(TileSize, TileSize);
    // Boards: wood grain running across, planks 8 pixels wide.
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // The noise changes slowly along x and quickly along y, which stretches it into
            // streaks that run across the tile.
            const int grain = int(Smooth(x / 9.0, y * 1.3, 31) * 12) + Hash(x, y, 32) % 7 - 3;
            int delta = grain;
            // Dark rows at y = 5, 12, 19, 26 and so on, every seven rows. Above row 5 the
            // remainder is negative and never 0, so no joint falls there.
            if ((y - 5) % 7 == 0) delta -= 28;  // joints between planks
            image.setPixel(x, y, qRgb(Clamp(192 + delta), Clamp(138 + delta), Clamp(78 + delta * 2 / 3)));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The brace, from the lower left corner of the frame to the upper right.
    QPainterPath brace;
    // A diagonal band with its two ends cut square to fit the corners inside the frame. The light
    // line drawn after it runs just inside its upper left edge.
    brace.moveTo(5, 29);
    brace.lineTo(29, 5);
    brace.lineTo(33, 5);
    brace.lineTo(33, 9);
    brace.lineTo(9, 33);
    brace.lineTo(5, 33);
    brace.closeSubpath();
    p.setBrush(QColor(168, 112, 56));
    p.setPen(QPen(QColor(98, 60, 26), 1.0));
    p.drawPath(brace);
    p.setPen(QPen(QColor(214, 162, 100), 1.0));
    p.drawLine(QPointF(6.5, 29.5), QPointF(29.5, 6.5));
    // The frame: four boards around the edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Smoothing is off from here on: the frame lies on whole pixels, and a smoothed one-pixel line
    // at whole coordinates would be spread over two rows and look blurred.
    const QColor frame(156, 100, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRect(0, 0, TileSize, 5);
    p.drawRect(0, TileSize - 5, TileSize, 5);
    p.drawRect(0, 0, 5, TileSize);
    p.drawRect(TileSize - 5, 0, 5, TileSize);
    p.setPen(QColor(206, 152, 88));
    p.drawLine(1, 1, TileSize - 2, 1);
    p.drawLine(1, 1, 1, TileSize - 2);
    // The dark lines along the inside of the frame set the boards into it: just inside the top and
    // left boards, and on the first row and column of the bottom and right ones.
    p.setPen(QColor(104, 64, 28));
    p.drawLine(5, 5, TileSize - 6, 5);
    p.drawLine(5, 5, 5, TileSize - 6);
    p.drawLine(4, TileSize - 5, TileSize - 5, TileSize - 5);
    p.drawLine(TileSize - 5, 4, TileSize - 5, TileSize - 5);
    p.setPen(QColor(72, 42, 16));
    p.setBrush(Qt::NoBrush);
    // An outlined rectangle covers one pixel more than its width and height, so TileSize - 1 is
    // what puts the right and bottom lines on the last column and row of the tile.
    p.drawRect(0, 0, TileSize - 1, TileSize - 1);
    // Nails at the corners of the frame.
    p.setPen(Qt::NoPen);
    // A nail is 2 x 2 pixels, so TileSize - 4 leaves two pixels free to the right and below, as 2
    // does to the left and above.
    for (QPoint nail : {QPoint(2, 2), QPoint(TileSize - 4, 2), QPoint(2, TileSize - 4),
                        QPoint(TileSize - 4, TileSize - 4)}) {
        p.setBrush(QColor(70, 64, 60));
        p.drawRect(nail.x(), nail.y(), 2, 2);
        p.setBrush(QColor(170, 166, 160));
        p.drawRect(nail.x(), nail.y(), 1, 1);
    }
    return image;
}

// Walks around the centre through twice as many corners as there are points, with the outer and
// inner radius in turn. With 4 points the corners are 45 degrees apart.
QPainterPath Star(QPointF centre, double outer, double inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        // y grows downwards, so subtracting a quarter turn places the first corner straight above
        // the centre: for the centre (8, 8) and an outer radius of 7.5 it is (8, 0.5).
        const double angle = M_PI * i / points - M_PI / 2;
        const double r = i % 2 ? inner : outer;
        const QPointF at(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0) path.moveTo(at);
        else path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

// The gradient is fixed in the painter's coordinates, not to the shape it fills, so callers pass
// the top and bottom of their own shape. Outside that range the end colours continue.
QLinearGradient Vertical(double top, double bottom, QColor light, QColor dark)
{
    QLinearGradient g(QPointF(0, top), QPointF(0, bottom));
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return g;
}

// The disk drive of the save pictures: a grey box with a slot and a light.
void DrawDrive(QPainter& p)
{
    p.setPen(QPen(QColor(60, 62, 70), 1.0));
    p.setBrush(Vertical(18, 29, QColor(222, 224, 230), QColor(140, 144, 156)));
    // Coordinates ending in .5 centre a one-pixel pen on a pixel, which keeps straight edges sharp
    // at 32 x 32. The box starts at 18.5 to leave the rows above it to the arrow or the question
    // mark.
    p.drawRoundedRect(QRectF(3.5, 18.5, 25, 10), 2, 2);
    p.setPen(QPen(QColor(40, 40, 46), 1.6));
    p.drawLine(QPointF(7, 22.5), QPointF(20, 22.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 70));
    p.drawRect(QRectF(23, 24, 3, 2));
}

void DrawArrowDown(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(12.5, 1.5);
    arrow.lineTo(19.5, 1.5);
    arrow.lineTo(19.5, 8.5);
    arrow.lineTo(25, 8.5);
    arrow.lineTo(16, 17);
    arrow.lineTo(7, 8.5);
    arrow.lineTo(12.5, 8.5);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 100, 30), 1.0));
    p.setBrush(Vertical(1, 17, QColor(110, 220, 100), QColor(30, 150, 40)));
    p.drawPath(arrow);
}

void DrawQuestionMark(QPainter& p)
{
    QPainterPath mark;
    // arcMoveTo starts the path on the arc itself; without it arcTo would first draw a line from
    // (0, 0). The arc begins at 170 degrees, near the left, and runs 250 degrees clockwise over
    // the top to -80, near the bottom, where the stem joins it.
    mark.arcMoveTo(QRectF(11.5, 1.5, 9, 8), 170);
    mark.arcTo(QRectF(11.5, 1.5, 9, 8), 170, -250);
    mark.lineTo(16, 12);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice, wide and dark, then narrow and bright, which leaves a border
    // of (4.2 - 2.2) / 2 = 1 on each side. The other line drawings in two colours work the same
    // way.
    p.setPen(QPen(QColor(20, 50, 150), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(QPen(QColor(70, 130, 235), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(QPen(QColor(20, 50, 150), 1.0));
    p.setBrush(QColor(70, 130, 235));
    p.drawEllipse(QPointF(16, 15.3), 1.9, 1.9);
}

// A curved arrow turning back to the left (undo) or, mirrored, to the right.
void DrawTurnArrow(QPainter& p, bool mirrored)
{
    if (mirrored) {
        // The two calls together map x to 32 - x, so the tip of the head at x = 3 lands at 29. In
        // the other order the picture would be moved out of the image.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath shaft;
    shaft.moveTo(10, 12);
    shaft.cubicTo(22, 8, 30, 16, 24, 26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(16, 46, 140), 5.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shaft);
    p.setPen(QPen(QColor(90, 150, 250), 3.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shaft);
    // Drawn after the shaft to hide its flat start at x = 10 under the head, which reaches from 3
    // to 12.
    QPainterPath head;
    head.moveTo(3, 12);
    head.lineTo(12, 4.5);
    head.lineTo(12, 19.5);
    head.closeSubpath();
    p.setPen(QPen(QColor(16, 46, 140), 1.0));
    p.setBrush(QColor(90, 150, 250));
    p.drawPath(head);
    // This drops the scale set by ButtonImage along with the mirroring, so the arrow has to be the
    // last thing drawn in its picture.
    p.resetTransform();
}

// A straight arrow pointing left or right, in the blue of the level buttons.
void DrawSideArrow(QPainter& p, bool right)
{
    // The arrow is defined pointing left and mirrored for the right. Its shading runs from top to
    // bottom and so looks the same both ways.
    if (right) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath arrow;
    arrow.moveTo(3.5, 16);
    arrow.lineTo(15.5, 5.5);
    arrow.lineTo(15.5, 11.5);
    arrow.lineTo(28.5, 11.5);
    arrow.lineTo(28.5, 20.5);
    arrow.lineTo(15.5, 20.5);
    arrow.lineTo(15.5, 26.5);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(16, 46, 140), 1.0));
    p.setBrush(Vertical(5, 27, QColor(110, 170, 255), QColor(30, 76, 200)));
    p.drawPath(arrow);
    p.resetTransform();
}

void DrawPage(QPainter& p, QRectF r)
{
    p.setPen(QPen(QColor(90, 90, 96), 1.0));
    p.setBrush(QColor(252, 252, 252));
    p.drawRect(r);
    p.setPen(QPen(QColor(170, 170, 180), 1.0));
    // Text lines every 4 units, inset by 3 at the sides and stopping short of the bottom edge. A
    // page from 3.5 to 23.5 gets them at 8.5, 12.5, 16.5 and 20.5.
    for (double y = r.top() + 5; y < r.bottom() - 2; y += 4) p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// Each picture is drawn on a 32 x 32 grid.
void DrawButton(QPainter& p, ButtonPicture which)
{
    // Pen and brush carry over from one shape to the next, so each case sets what it needs. There
    // is no default: a value without a case would leave the picture transparent. The braces around
    // cases are needed for their local paths, which a jump to a later case may not skip.
    switch (which) {
    case ButtonPicture::Play: {
        QPainterPath triangle;
        triangle.moveTo(8.5, 4.5);
        triangle.lineTo(27.5, 16);
        triangle.lineTo(8.5, 27.5);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(64, 20, 104), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Vertical(4, 28, QColor(186, 112, 240), QColor(104, 38, 170)));
        p.drawPath(triangle);
        break;
    }
    case ButtonPicture::Stop:
        p.setPen(QPen(QColor(150, 66, 8), 1.2));
        p.setBrush(Vertical(6, 26, QColor(255, 184, 80), QColor(232, 104, 16)));
        p.drawRoundedRect(QRectF(6.5, 6.5, 19, 19), 2, 2);
        break;
    case ButtonPicture::New: {
        QPainterPath page;
        // The page has its top right corner cut off, and the darker triangle drawn next fills the
        // cut as the folded corner.
        page.moveTo(8.5, 3.5);
        page.lineTo(20.5, 3.5);
        page.lineTo(26.5, 9.5);
        page.lineTo(26.5, 29.5);
        page.lineTo(8.5, 29.5);
        page.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 96), 1.0));
        p.setBrush(QColor(252, 252, 252));
        p.drawPath(page);
        QPainterPath fold;
        fold.moveTo(20.5, 3.5);
        fold.lineTo(20.5, 9.5);
        fold.lineTo(26.5, 9.5);
        fold.closeSubpath();
        p.setBrush(QColor(214, 214, 220));
        p.drawPath(fold);
        p.setPen(QPen(QColor(196, 120, 0), 1.0));
        p.setBrush(QColor(255, 222, 40));
        p.drawPath(Star(QPointF(8, 8), 7.5, 2.6, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 200));
        p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
        break;
    }
    case ButtonPicture::Open: {
        p.setPen(QPen(QColor(140, 96, 24), 1.0));
        p.setBrush(QColor(222, 170, 62));
        QPainterPath back;
        back.moveTo(2.5, 27.5);
        back.lineTo(2.5, 10.5);
        back.lineTo(4.5, 8.5);
        back.lineTo(10.5, 8.5);
        back.lineTo(12.5, 10.5);
        back.lineTo(22.5, 10.5);
        back.lineTo(22.5, 27.5);
        back.closeSubpath();
        p.drawPath(back);
        // The front is slanted and shares its bottom left corner with the back, so the folder
        // looks open. It has to follow the back, which it partly covers.
        QPainterPath front;
        front.moveTo(6.5, 15.5);
        front.lineTo(28.5, 15.5);
        front.lineTo(23.5, 27.5);
        front.lineTo(2.5, 27.5);
        front.closeSubpath();
        p.setBrush(Vertical(15, 28, QColor(255, 224, 120), QColor(236, 180, 64)));
        p.drawPath(front);
        // A green arrow rising out of the folder.
        QPainterPath shaft;
        shaft.moveTo(14, 14);
        shaft.quadTo(15, 6, 24, 5.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 100, 30), 4.4, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(shaft);
        p.setPen(QPen(QColor(70, 190, 70), 2.4, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(shaft);
        QPainterPath head;
        head.moveTo(23, 0.5);
        head.lineTo(30.5, 5.5);
        head.lineTo(23, 10.5);
        head.closeSubpath();
        p.setPen(QPen(QColor(20, 100, 30), 1.0));
        p.setBrush(QColor(70, 190, 70));
        p.drawPath(head);
        break;
    }
    case ButtonPicture::Save:
        DrawDrive(p);
        DrawArrowDown(p);
        break;
    case ButtonPicture::SaveAs:
        DrawDrive(p);
        DrawQuestionMark(p);
        break;
    case ButtonPicture::Erase: {
        // Moves the origin to the middle of the picture first, so that the block, given around (0,
        // 0), turns about its own centre. A negative angle turns it counter-clockwise.
        p.translate(16, 16);
        p.rotate(-32);
        const QRectF block(-12, -6.5, 24, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(block.translated(1.5, 2), 2, 2);
        p.setBrush(Vertical(-6.5, 6.5, QColor(255, 170, 186), QColor(222, 96, 124)));
        p.drawRoundedRect(block, 2, 2);
        p.setBrush(Vertical(-6.5, 6.5, QColor(110, 150, 236), QColor(40, 80, 180)));
        p.drawRect(QRectF(-1, -6.5, 6, 13));
        p.setBrush(Vertical(-6.5, 6.5, QColor(250, 250, 250), QColor(200, 200, 206)));
        p.drawRoundedRect(QRectF(5, -6.5, 7, 13), 2, 2);
        // The outline comes last because the coloured sections drawn over the block would cover
        // parts of it.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(70, 40, 60), 1.0));
        p.drawRoundedRect(block, 2, 2);
        p.resetTransform();
        p.setPen(QPen(QColor(150, 150, 160), 1.0));
        p.drawLine(QPointF(4, 29.5), QPointF(12, 29.5));
        p.drawLine(QPointF(7, 27.5), QPointF(10, 27.5));
        break;
    }
    case ButtonPicture::Add: {
        QPainterPath plus;
        plus.addRect(QRectF(12.5, 4.5, 7, 23));
        plus.addRect(QRectF(4.5, 12.5, 23, 7));
        // Merges the two bars into one outline. Without it the default odd-even fill would leave a
        // hole where they cross, and the pen would draw the edges inside the plus.
        plus = plus.simplified();
        p.setPen(QPen(QColor(16, 46, 140), 1.0));
        p.setBrush(Vertical(4, 28, QColor(110, 170, 255), QColor(30, 76, 200)));
        p.drawPath(plus);
        break;
    }
    case ButtonPicture::Suppr:
        p.setPen(QPen(QColor(130, 14, 14), 1.0));
        p.setBrush(Vertical(12, 20, QColor(255, 110, 96), QColor(196, 24, 24)));
        p.drawRect(QRectF(4.5, 12.5, 23, 7));
        break;
    case ButtonPicture::Undo: DrawTurnArrow(p, false); break;
    case ButtonPicture::Redo: DrawTurnArrow(p, true); break;
    case ButtonPicture::Duplicate:
        DrawPage(p, QRectF(4.5, 3.5, 16, 20));
        // Drawn second, 7 to the right and 6 down, so that it lies on top of the first page.
        DrawPage(p, QRectF(11.5, 9.5, 16, 20));
        break;
    case ButtonPicture::Earlier: DrawSideArrow(p, false); break;
    case ButtonPicture::Later: DrawSideArrow(p, true); break;
    case ButtonPicture::GoTo: {
        // A numbered tag with an arrow pointing at it: go to a level by number.
        p.setPen(QPen(QColor(96, 70, 20), 1.0));
        p.setBrush(Vertical(6, 26, QColor(255, 236, 150), QColor(230, 180, 60)));
        p.drawRoundedRect(QRectF(13.5, 6.5, 16, 19), 2, 2);
        p.setPen(QPen(QColor(70, 40, 10), 1.6));
        p.drawLine(QPointF(19, 10), QPointF(18, 22));
        p.drawLine(QPointF(25, 10), QPointF(24, 22));
        p.drawLine(QPointF(16, 14), QPointF(27, 14));
        p.drawLine(QPointF(16, 18.5), QPointF(27, 18.5));
        p.setPen(QPen(QColor(16, 46, 140), 3.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2, 16), QPointF(8, 16));
        QPainterPath head;
        head.moveTo(12, 16);
        head.lineTo(6, 10.5);
        head.lineTo(6, 21.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 76, 200));
        p.drawPath(head);
        break;
    }
    case ButtonPicture::More: {
        // Three bars: the menu of further commands.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 54, 70));
        for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(5, 7 + 8 * i, 22, 4), 1.5, 1.5);
        break;
    }
    case ButtonPicture::Play3D: {
        // A cube in perspective with the violet play triangle on its face.
        p.setPen(QPen(QColor(40, 40, 60), 1.2));
        p.setBrush(QColor(170, 176, 200));
        // The three faces share their corners, such as (22, 10), so no gap opens between them; a
        // different grey for each gives the cube its depth.
        p.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(10, 4), QPointF(28, 4), QPointF(22, 10)}));
        p.setBrush(QColor(120, 126, 156));
        p.drawPolygon(QPolygonF({QPointF(22, 10), QPointF(28, 4), QPointF(28, 22), QPointF(22, 28)}));
        p.setBrush(QColor(210, 214, 230));
        p.drawRect(QRectF(4, 10, 18, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(130, 60, 200));
        p.drawPolygon(QPolygonF({QPointF(9, 13), QPointF(18, 19), QPointF(9, 25)}));
        break;
    }
    case ButtonPicture::Generate: {
        // A die: a level drawn at random.
        p.setPen(QPen(QColor(60, 40, 20), 1.2));
        p.setBrush(QColor(250, 244, 228));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 30));
        for (QPointF dot : {QPointF(10, 10), QPointF(16, 16), QPointF(22, 22), QPointF(22, 10), QPointF(10, 22)}) {
            p.drawEllipse(dot, 2.6, 2.6);
        }
        break;
    }
    case ButtonPicture::Check: {
        QPainterPath tick;
        tick.moveTo(5, 17);
        tick.lineTo(13, 25);
        tick.lineTo(27, 7);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 100, 30), 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(80, 200, 80), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        break;
    }
    case ButtonPicture::Solve: {
        // A magnifying glass over a small board: search the level's solution.
        p.setPen(QPen(QColor(60, 62, 70), 1.0));
        p.setBrush(QColor(120, 130, 160));
        p.drawRect(QRectF(2.5, 2.5, 20, 20));
        p.setBrush(QColor(200, 40, 30));
        p.drawRect(QRectF(6.5, 6.5, 4, 4));
        p.setBrush(QColor(255, 200, 40));
        p.drawRect(QRectF(14.5, 14.5, 4, 4));
        p.setPen(QPen(QColor(70, 50, 30), 4.5, Qt::SolidLine, Qt::RoundCap));
        // The handle starts just under the rim of the lens, which is drawn after it and hides the
        // joint. The lens is half transparent, so the board shows through.
        p.drawLine(QPointF(20, 20), QPointF(29, 29));
        p.setPen(QPen(QColor(40, 40, 46), 2.2));
        p.setBrush(QColor(200, 230, 255, 150));
        p.drawEllipse(QPointF(15, 15), 7.5, 7.5);
        break;
    }
    }
}

}  // namespace

// A code that is none of the five: a dark slab with a bright magenta
// question mark, unlike every tile, so such a cell never passes for one.
QImage UnknownTilePicture()
{
    QImage image = NewImage(TileSize, TileSize);
    QPainter p(&image);
    p.fillRect(0, 0, TileSize, TileSize, QColor(40, 36, 44));
    p.setPen(QPen(QColor(230, 40, 200), 2.0));
    // A pen 2 wide centred 1 inside the edge fills exactly the outer two pixels, so the border is
    // not cut off by the tile.
    p.drawRect(QRectF(1, 1, TileSize - 2, TileSize - 2));
    QFont font(QStringLiteral("Sans Serif"));
    // A size in pixels, not points, keeps the mark the same whatever the screen's resolution.
    // Drawing text needs a running QGuiApplication, unlike the tiles made of shapes alone.
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, TileSize, TileSize), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// The codes are capital letters, so 'w' already gives the unknown tile. Each call paints the
// picture anew; nothing is kept between calls.
QImage TilePicture(char code)
{
    switch (code) {
    case 'W': return WallTile();
    case 'F': return FlameTile();
    case 'B': return BallTile();
    case 'C': return CrateTile();
    case 'V': return FloorTile();
    default: return UnknownTilePicture();
    }
}

QImage ButtonImage(ButtonPicture which, int size)
{
    QImage image = NewImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 32.0 keeps the fraction: a size of 24 scales by 0.75, where whole-number
    // division would give 0 and an empty picture.
    p.scale(size / 32.0, size / 32.0);
    DrawButton(p, which);
    return image;
}

// Paints on the same 32-unit grid as the buttons, from back to front. It uses shapes and no text,
// which matters because the icon program calls it without creating an application object.
// Smoothing stays off, so the blocks keep hard edges.
QImage AppIcon(int size)
{
    QImage image = NewImage(size, size);
    QPainter p(&image);
    p.scale(size / 32.0, size / 32.0);
    // The window: grey face, dark border, blue title bar.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 52, 64));
    p.drawRect(0, 1, 32, 30);
    p.setBrush(QColor(212, 208, 200));
    p.drawRect(1, 2, 30, 28);
    QLinearGradient title(QPointF(1, 0), QPointF(31, 0));
    title.setColorAt(0, QColor(16, 36, 120));
    title.setColorAt(1, QColor(96, 140, 210));
    p.setBrush(title);
    p.drawRect(1, 2, 30, 4);
    // The board: blue-grey floor in 3-pixel cells.
    p.setBrush(QColor(70, 78, 96));
    p.drawRect(2, 7, 22, 22);
    p.setBrush(QColor(104, 118, 142));
    p.drawRect(3, 8, 20, 20);
    // A winding brick wall across the board.
    static const QPoint wall[] = {
        {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}, {4, 2}, {3, 2}, {2, 2},
        {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {5, 5}, {5, 6}, {4, 6}, {3, 6}};
    for (QPoint cell : wall) {
        // The extra 1 centres six cells of 3, 18 pixels, on the floor's width of 20. The cell {5,
        // 2} lands at x = 3 + 15 + 1 = 19, y = 8 + 6 = 14.
        const int x = 3 + cell.x() * 3 + 1, y = 8 + cell.y() * 3;
        p.setBrush(QColor(182, 50, 36));
        p.drawRect(x, y, 3, 3);
        // One light row on top of each block suggests the courses of the bricks.
        p.setBrush(QColor(226, 104, 80));
        p.drawRect(x, y, 3, 1);
    }
    // The palette column at the right: the five tile colours.
    p.setBrush(QColor(120, 120, 124));
    p.drawRect(25, 7, 6, 22);
    p.setBrush(QColor(236, 234, 228));
    p.drawRect(26, 8, 4, 20);
    static const QColor swatches[5] = {QColor(182, 50, 36), QColor(255, 170, 30),
                                       QColor(40, 96, 224), QColor(164, 110, 56),
                                       QColor(104, 118, 142)};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(swatches[i]);
        // Three rows of colour and one row of gap: the swatches start at 9, 13, 17, 21 and 25, and
        // the last one ends with the light panel at 28.
        p.drawRect(26, 9 + 4 * i, 4, 3);
    }
    return image;
}
