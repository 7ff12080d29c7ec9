// SPDX-License-Identifier: GPL-3.0-or-later
// Floors, walls, crates and the brick of the board's slab.
//
// A floor picture is laid four times across and three times along the
// board, so it holds 4 x 4 floor tiles, one per board tile, and tiles
// seamlessly. A wall picture is one continuous pattern over 4 x 4 board tiles
// (each wall block shows a quarter by a quarter of it on top) and tiles too.
// A crate picture covers one whole face of the crate; the game shows it
// turned and mirrored on different faces, so crates are symmetric both ways.
#include <cmath>
#include <functional>
#include <map>

#include "Material.h"
#include "Painters.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Position of a pixel within a square grid of cells.
struct GridPos {
    int ix, iy;       // which cell
    float lx, ly;     // position within it, pixels
    float edge;       // distance to the nearest side of the cell
    float u, v;       // position across the whole picture, 0..1
};

// The cell comes from the pixel's left and top sides, the position within it from the pixel's
// centre. With size 512 and 4 cells, x = 130 lies in cell 1 at lx = 130.5 - 128 = 2.5, and u =
// 130.5 / 512, about 0.255. One size serves both directions, so the picture must be square.
GridPos Grid(int x, int y, int size, int cells) {
    float cell = float(size) / float(cells);
    GridPos g;
    g.ix = int(float(x) / cell);
    g.iy = int(float(y) / cell);
    g.lx = float(x) + 0.5f - float(g.ix) * cell;
    g.ly = float(y) + 0.5f - float(g.iy) * cell;
    g.edge = std::min({g.lx, cell - g.lx, g.ly, cell - g.ly});
    g.u = (float(x) + 0.5f) / float(size);
    g.v = (float(y) + 0.5f) / float(size);
    return g;
}

// The same cell, k and seed give the same number, so the pixels of one tile agree without any
// table; k picks a separate number for the same cell. The masks keep the indices in 0..1023,
// negative ones too.
float CellRand(int ix, int iy, int k, uint32_t seed) { return HashUnit(ix & 1023, iy & 1023, k, seed); }

using Style = std::function<void(Surface&, uint32_t seed)>;

// ---- Floors: 4 x 4 tiles, lit from beyond the far left of the board ----

void FloorMarble(Surface& s, uint32_t seed) {
    // T is the side of one tile in pixels, 128 in a picture of 512. Joints and bevels are given as
    // fractions of it, so they grow with the picture.
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float grout = float(T) * 0.022f;
            float d = g.edge - grout;
            // r0 and r1 move the noise coordinates by up to dozens of units per slab, and r0 also
            // picks the slab's base tint. The noise is called with period 0 and needs no repeat:
            // the pattern breaks at each slab's sides anyway, and the picture's own edges are such
            // sides.
            float r0 = CellRand(g.ix, g.iy, 0, seed), r1 = CellRand(g.ix, g.iy, 1, seed);
            // Each slab is cut from another part of the block: its own veins.
            float px = g.lx / float(T) * 2.2f + r0 * 37, py = g.ly / float(T) * 2.2f + r1 * 41;
            // wx and wy bend the coordinates of the vein noise below, so the veins wander instead
            // of following the noise's own blobs. The fine veins take them the other way round,
            // which keeps the two sets from running side by side.
            float wx = Fbm2(px * 0.8f, py * 0.8f, 4, 0, seed + 3), wy = Fbm2(px * 0.8f + 9, py * 0.8f + 4, 4, 0, seed + 4);
            // The absolute value is 0 along the lines where the noise changes sign, and those
            // lines become the veins. Scaling py by 0.35 stretches them along the slab's y
            // direction.
            float vein = std::fabs(Fbm2(px + 1.6f * wx, py * 0.35f + 1.6f * wy, 5, 0, seed + 5));
            float fine = std::fabs(Fbm2(px * 2.5f + 2 * wy, py * 2.5f + 2 * wx, 4, 0, seed + 6));
            Colour base = Mix(Hex(0xeee6da), Hex(0xdcdde2), r0);
            base = Mix(base, Hex(0xf6f1e8), 0.5f + 0.5f * Fbm2(px * 0.7f, py * 0.7f, 3, 0, seed + 7));
            // The steep exponential keeps a vein thin: its weight is 0.85 where vein is 0 and only
            // about 0.05 where vein is 0.1.
            Colour c = Mix(base, Hex(0x6f7380), std::exp(-vein * 28.f) * 0.85f);
            c = Mix(c, Hex(0xa8a49a), std::exp(-fine * 40.f) * 0.35f);
            // The grout is painted over the finished marble, so veins stop at it. With T = 128 it
            // takes 2.8 pixels from each slab, 5.6 between two neighbours.
            if (d <= 0) c = Hex(0x6b665e) * (0.8f + 0.2f * HashUnit(x, y, 2, seed));
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.035f) : 0.f;
            s.gloss.at(x, y) = d > 0 ? 1.f : 0.1f;
        }
}

// Each tile gets one of five tones and one of two cleft directions from its cell's random numbers,
// while grain and stains come from noise across the whole picture and run on from tile to tile.
void FloorSlate(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const Colour tones[] = {Hex(0x4b5661), Hex(0x3f4a50), Hex(0x58595a), Hex(0x4a5048), Hex(0x55505a)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            // Chipped, uneven edges.
            float chip = TileFbm(g.u, g.v, 16, 3, seed + 1) * float(T) * 0.025f;
            // Chip moves the tile's outline in or out by a few pixels. Everything after this tests
            // d, not g.edge, so colour, relief and gloss follow the same ragged line.
            float d = g.edge - float(T) * 0.045f + chip;
            float r0 = CellRand(g.ix, g.iy, 0, seed);
            // The remainder keeps the index within the five tones even if r0 * 5 came out as 5.
            Colour tone = tones[int(r0 * 5) % 5];
            // Cleft layers: noise drawn out along one direction, other per tile.
            bool across = CellRand(g.ix, g.iy, 1, seed) > 0.5f;
            float a = across ? g.u : g.v, b = across ? g.v : g.u;
            // Over the picture the noise runs through 0.5 * 8 = 4 lattice cells along a and 3 * 8
            // = 24 along b, so the layers are six times longer than they are thick. Where they do
            // not meet, between tiles of different direction, a joint lies in between.
            float layers = TileFbm(a * 0.5f, b * 3.f, 8, 5, seed + 2);
            float grain = TileFbm(g.u, g.v, 32, 4, seed + 3);
            Colour c = tone * (0.85f + 0.25f * layers + 0.12f * grain);
            c = Mix(c, Hex(0x8a8f86), SmoothStep(0.45f, 0.8f, TileFbm(g.u, g.v, 8, 4, seed + 4)) * 0.35f);
            if (d <= 0) c = Hex(0x26282a) * (0.8f + 0.3f * grain);
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.05f) * (0.85f + 0.15f * layers) : 0.f;
            s.gloss.at(x, y) = d > 0 ? 0.35f : 0.f;
        }
}

// a runs along a plank and b across it, whichever way the tile is turned, so the code after that
// choice knows only one plank direction.
void FloorParquet(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    Gradient wood{{0.f, Hex(0x7a4a22)}, {0.35f, Hex(0x9e6434)}, {0.7f, Hex(0xc58a4e)}, {1.f, Hex(0xdcaa6c)}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            // Basket weave: four planks per tile, turned a quarter in every other tile.
            bool alongX = ((g.ix + g.iy) & 1) == 0;
            float a = alongX ? g.lx : g.ly, b = alongX ? g.ly : g.lx;
            float plankWidth = float(T) / 4;
            // With T = 128 a plank is 32 pixels wide: b = 70.5 falls on plank 2 with pb = 6.5. The
            // limit of 3 keeps rounding at the tile's far side from opening a fifth plank.
            int plank = std::min(3, int(b / plankWidth));
            float pb = b - float(plank) * plankWidth;
            float seam = std::min({pb, plankWidth - pb});
            // The seam covers only a plank's long sides; g.edge adds its ends, which lie on the
            // tile's border.
            float edge = std::min(seam, g.edge);
            // ix * 4 + plank is different for each of the 16 planks in a row of tiles, so grain,
            // tone and knot belong to one plank alone. The later calls use the same index with
            // another k.
            float r = CellRand(g.ix * 4 + plank, g.iy, 0, seed);
            float along = a / float(T), acrossP = pb / plankWidth;
            float ring = Fbm2(along * 1.2f + r * 50, acrossP * 0.6f, 3, 0, seed + 1);
            // Across a plank the sine passes through two and a half waves; ring bends them into
            // curved grain lines, and r shifts them so that neighbouring planks do not match.
            float grain = std::sin((acrossP * 5.f + ring * 3.f + r * 9) * 3.14159f);
            float fibre = Fbm2(along * 40.f + r * 20, acrossP * 2.5f, 3, 0, seed + 2);
            float t = Clamp01(0.45f + 0.22f * grain + 0.15f * fibre + (r - 0.5f) * 0.45f);
            Colour c = wood(t);
            // A knot here and there.
            float kx = along - CellRand(g.ix * 4 + plank, g.iy, 3, seed), ky = acrossP - 0.5f;
            if (CellRand(g.ix * 4 + plank, g.iy, 2, seed) > 0.7f)
                c = Mix(c, Hex(0x4a2a12), std::exp(-(kx * kx * 60 + ky * ky * 8)) * 0.8f);
            // A dark line in pixels, not in fractions of T: the factor is 0.45 at the seam itself
            // and 0.85 just inside 1.2 pixels.
            if (edge < 1.2f) c = c * (0.45f + 0.4f * edge / 1.2f);
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = BevelProfile(edge, 2.5f) * (0.97f + 0.03f * fibre);
            s.gloss.at(x, y) = 0.6f;
        }
}

void FloorChecker(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float d = g.edge - float(T) * 0.03f;
            // Four tiles a side is an even number, so light and dark still alternate where one
            // copy of the picture meets the next.
            bool dark = ((g.ix + g.iy) & 1) != 0;
            float mottle = TileFbm(g.u, g.v, 12, 5, seed + 1);
            float speck = TileFbm(g.u, g.v, 64, 2, seed + 2);
            Colour c = dark ? Mix(Hex(0x9a4426), Hex(0xb45a32), 0.5f + mottle) : Mix(Hex(0xe6d2a8), Hex(0xd4bc8e), 0.5f + mottle);
            c = c * (0.94f + 0.08f * speck);
            // Glaze pools a little darker towards the rim.
            if (d > 0) c = c * (0.9f + 0.1f * SmoothStep(0.f, float(T) * 0.12f, d));
            else c = Hex(0xb8b2a6) * (0.85f + 0.1f * speck);
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.07f) : 0.f;
            s.gloss.at(x, y) = d > 0 ? 1.f : 0.f;
        }
}

// Each tile is one plate: lozenges and rivets are worked out from the position within the tile and
// so are the same on all 16, while wear, brushing and rust come from noise across the picture.
void FloorMetal(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float d = g.edge - float(T) * 0.02f;
            // Diamond tread: raised lozenges on a turned grid, alternating direction.
            float c8 = float(T) / 8.f;
            float ru = (g.lx + g.ly) * 0.70710678f / c8, rv = (g.lx - g.ly) * 0.70710678f / c8;
            // rv is negative where ly is greater than lx, so the cell is found with floor: -0.3
            // belongs to cell -1 and gives fv = 0.2, where a cast would give cell 0 and fv = -0.8.
            int cu = int(std::floor(ru)), cv = int(std::floor(rv));
            float fu = ru - float(cu) - 0.5f, fv = rv - float(cv) - 0.5f;
            bool turn = ((cu + cv) & 1) != 0;
            float a = turn ? fu : fv, b = turn ? fv : fu;
            // Positive inside an ellipse with half axes of 0.4 and about 0.11 cells. As fu and fv
            // stay within half a cell of the middle, a lozenge never reaches into the next cell.
            float lozenge = 1 - (a * a / 0.16f + b * b / 0.012f);
            float tread = SmoothStep(0.f, 0.6f, lozenge);
            // Four rivets near the corners of each plate.
            float rivet = 0;
            for (float rx : {0.1f, 0.9f})
                for (float ry : {0.1f, 0.9f}) {
                    float dd = std::hypot(g.lx - rx * float(T), g.ly - ry * float(T)) / (float(T) * 0.045f);
                    // The height of a half sphere: 1 in the rivet's middle, 0 from its radius of
                    // 0.045 T outwards. The largest value wins, so one loop serves all four
                    // rivets.
                    rivet = std::max(rivet, std::sqrt(Clamp01(1 - dd * dd)));
                }
            float wear = TileFbm(g.u, g.v, 8, 5, seed + 1);
            // Few lattice cells across the picture (0.2 * 16 = 3.2) but many down it (6 * 16 = 96)
            // draw the noise out into long level strokes.
            float brushed = TileFbm(g.u * 0.2f, g.v * 6.f, 16, 3, seed + 2);
            Colour c = Mix(Hex(0x5d646c), Hex(0x7c848c), 0.5f + 0.5f * wear) * (0.95f + 0.08f * brushed);
            c = Mix(c, Hex(0x9aa2aa), tread * 0.35f + rivet * 0.3f);
            c = Mix(c, Hex(0x6a4a32), SmoothStep(0.35f, 0.8f, TileFbm(g.u, g.v, 16, 4, seed + 3)) * 0.25f);
            if (d <= 0) c = Hex(0x1c1e22);
            s.albedo.at(x, y) = c;
            float plate = d > 0 ? BevelProfile(d, float(T) * 0.03f) : 0.f;
            s.height.at(x, y) = plate * (0.7f + 0.12f * tread + 0.25f * rivet);
            s.gloss.at(x, y) = d > 0 ? 0.7f + 0.3f * tread : 0.f;
        }
}

// The motif of a mosaic tile: an eight-pointed star in gold with a red
// heart on deep blue, in a white ring, terracotta in the corners. u, v from
// -1 to 1.
Colour MosaicMotif(float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    // |cos 4a| peaks every 45 degrees, which makes the eight points. The radius runs from 0.22
    // between points to 0.58 at their tips, so the star always surrounds the heart of 0.16 and
    // stays inside the ring that starts at 0.7. The heart has to be tested first, as it also
    // satisfies r < star.
    float star = 0.22f + 0.36f * std::pow(std::fabs(std::cos(a * 4.f)), 3.f);
    if (r < 0.16f) return Hex(0xb8281e);
    if (r < star) return Hex(0xe8b03a);
    if (r > 0.7f && r < 0.84f) return Hex(0xeee6d2);
    if (r >= 0.84f) return Hex(0xb05a30);
    return Hex(0x1d3c82);
}

void FloorMosaic(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const int pieces = 16; // tesserae across a tile
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            // A wider joint between the board's tiles.
            float inner = float(T) - 6.f;
            float tx = g.lx - 3.f, ty = g.ly - 3.f;
            float p = inner / float(pieces);
            // Inside the joint tx and ty fall outside the pieces; the clamp gives such pixels the
            // nearest piece, and the distance to the tile's edge in d then turns them into joint.
            int qx = std::clamp(int(tx / p), 0, pieces - 1), qy = std::clamp(int(ty / p), 0, pieces - 1);
            float fx = tx - float(qx) * p, fy = ty - float(qy) * p;
            float gap = std::min({fx, p - fx, fy, p - fy});
            // The motif is read at the middle of the piece, from -0.9375 for the first to 0.9375
            // for the last, so each piece has one colour and the curves break into steps as in a
            // laid mosaic.
            float cu = (float(qx) + 0.5f) / float(pieces) * 2 - 1, cv = (float(qy) + 0.5f) / float(pieces) * 2 - 1;
            Colour c = MosaicMotif(cu, cv);
            float jitter = HashUnit(g.ix * 16 + qx, g.iy * 16 + qy, 0, seed);
            c = c * (0.86f + 0.22f * jitter);
            float grain = TileFbm(g.u, g.v, 48, 2, seed + 2);
            c = c * (0.95f + 0.07f * grain);
            // The narrow joints between pieces take 0.7 pixels from each piece; the second term
            // makes the wider one around the tile. Both are in pixels and do not grow with the
            // picture.
            float d = std::min(gap - 0.7f, g.edge - 3.f);
            if (d <= 0) c = Hex(0x4a463e);
            // Each tessera is set a little crooked.
            float tilt = (HashUnit(g.ix * 16 + qx, g.iy * 16 + qy, 1, seed) - 0.5f) * 0.3f;
            s.albedo.at(x, y) = c;
            // The slope runs across the piece from -tilt / 2 to +tilt / 2, so neighbouring pieces
            // catch the light differently.
            s.height.at(x, y) = d > 0 ? BevelProfile(d, 1.2f) * (0.9f + tilt * (fx / p - 0.5f)) : 0.f;
            s.gloss.at(x, y) = d > 0 ? 0.8f : 0.f;
        }
}

// ---- Walls: one pattern over 4 x 4 blocks, seen from above ----

void WallBrick(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    // Bricks half a block long and a quarter deep make 8 columns and 16 rows. The even number of
    // rows lets the half-brick shift carry on from the last row to the first of the next copy.
    const float bw = float(T) / 2, bh = float(T) / 4, mortar = float(T) * 0.035f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fy = float(y) + 0.5f, fx = float(x) + 0.5f;
            int row = int(fy / bh);
            float shift = (row & 1) ? bw / 2 : 0;
            float bx = fx + shift;
            int col = int(std::floor(bx / bw));
            float lx = bx - float(col) * bw, ly = fy - float(row) * bh;
            // In shifted rows the picture's edge cuts a brick in two. At size 512, x = 511 gives
            // bx = 543.5 and column 8, which wraps to 0, the column of x = 0; so both halves get
            // the same random colour.
            int colWrapped = ((col % 8) + 8) % 8;
            float edge = std::min({lx, bw - lx, ly, bh - ly}) - mortar / 2;
            float u = fx / float(size), v = fy / float(size);
            float r = HashUnit(colWrapped, row, 0, seed);
            Colour brick = Mix(Hex(0x8e3a22), Hex(0xb0522e), r);
            brick = Mix(brick, Hex(0x5e2a1c), SmoothStep(0.3f, 0.9f, HashUnit(colWrapped, row, 1, seed)) * 0.5f);
            float grit = TileFbm(u, v, 64, 3, seed + 1);
            float blotch = TileFbm(u, v, 8, 4, seed + 2);
            brick = brick * (0.88f + 0.15f * blotch + 0.1f * grit);
            // Sooty tops on some bricks.
            brick = Mix(brick, Hex(0x2a1a14), SmoothStep(0.2f, 0.7f, TileFbm(u, v, 4, 4, seed + 3)) * 0.3f);
            Colour mortarColour = Hex(0xb8ae9c) * (0.8f + 0.2f * grit);
            float chip = grit * 1.6f;
            // The grit moves the brick's outline by a pixel or two, and the mortar fills what is
            // chipped away.
            float d = edge + chip;
            s.albedo.at(x, y) = d > 0 ? brick : mortarColour;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.04f) * (0.9f + 0.1f * grit) : 0.1f + 0.05f * grit;
            s.gloss.at(x, y) = 0.15f;
        }
}

void WallAshlar(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const float course = float(T) / 2;
    // Each course is half a block high, so there are 8 of them in a picture of 512.
    const int courses = size / int(course);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            int row = int(fy / course);
            // Joints of each course at positions that tile: cumulative random widths.
            float joints[8];
            int n = 0;
            // Everything about a course's joints comes from its row number, so each pixel of the
            // row finds the same layout again without anything being stored.
            float at = HashUnit(row, 0, 9, seed) * float(T);
            while (n < 8) {
                joints[n++] = at;
                // Widths start at 0.55 T, so no block is a sliver. n has already moved on here, so
                // each width draws its own random number.
                at += float(T) * (0.55f + 0.9f * HashUnit(row, n, 10, seed));
            }
            // Scale the joints so they repeat across the picture exactly.
            float span = at - joints[0];
            float lx = 0, bw = 1;
            int block = 0;
            // Undoes that squeeze for one pixel, counted from the first joint; adding four widths
            // keeps the fmod from seeing a negative number. With size 512, span 1024 and a first
            // joint at 64, fx = 40.5 gives (40.5 - 32 + 2048) mod 512 = 8.5, so pos = 17.
            float pos = std::fmod(fx - joints[0] * float(size) / span + float(size) * 4, float(size)) * span / float(size);
            for (int i = 0; i < 8; ++i) {
                float start = joints[i] - joints[0];
                float end = (i + 1 < 8 ? joints[i + 1] : at) - joints[0];
                if (pos >= start && pos < end) {
                    // lx and bw go back to picture pixels, the unit of ly and course, so that one
                    // edge distance holds for all four sides.
                    lx = (pos - start) * float(size) / span;
                    bw = (end - start) * float(size) / span;
                    block = i;
                }
            }
            float ly = fy - float(row) * course;
            float u = fx / float(size), v = fy / float(size);
            float rough = TileFbm(u, v, 32, 4, seed + 1);
            float edge = std::min({lx, bw - lx, ly, course - ly}) - float(T) * 0.03f + rough * 3;
            float r = HashUnit(row % courses, block, 0, seed);
            Colour stone = Mix(Hex(0x8d8a82), Hex(0xaaa496), r);
            stone = Mix(stone, Hex(0x6c7068), SmoothStep(0.f, 0.7f, TileFbm(u, v, 8, 5, seed + 2)) * 0.4f);
            // Chisel marks: fine diagonal strokes.
            float chisel = std::sin((fx * 0.5f + fy * 0.25f) * 1.1f + rough * 6) * 0.5f + 0.5f;
            stone = stone * (0.93f + 0.04f * chisel + 0.1f * rough);
            s.albedo.at(x, y) = edge > 0 ? stone : Hex(0x4a4640) * (0.8f + 0.2f * rough);
            s.height.at(x, y) = edge > 0 ? BevelProfile(edge, float(T) * 0.06f) * (0.92f + 0.02f * chisel + 0.06f * rough) : 0.f;
            s.gloss.at(x, y) = 0.1f;
        }
}

void WallCobble(Surface& s, uint32_t seed) {
    const int size = s.albedo.width;
    // Ten cells a side. Worley2 gets the same number as its period, and the warp is tiling noise,
    // so stones cut by one edge of the picture continue at the opposite one.
    const int period = 10;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            float warp = TileFbm(u, v, 8, 3, seed + 5) * 0.25f;
            Cells c = Worley2(u * period + warp, v * period - warp, period, seed, 0.8f);
            // f1 and f2 are equal on the border between two stones, so half their difference is 0
            // there and grows inwards, close to the distance from the border.
            float edge = (c.f2 - c.f1) * 0.5f;
            float dome = std::sqrt(Clamp01(1 - c.f1 * c.f1 * 1.6f));
            // Two separate bytes of the cell's id drive the two tints, so a stone's lightness does
            // not decide how blue it is.
            float r = float(c.id & 255) / 255.f;
            Colour stone = Mix(Hex(0x7d7468), Hex(0x9a9182), r);
            stone = Mix(stone, Hex(0x6a7488), float((c.id >> 8) & 255) / 255.f * 0.4f);
            float grain = TileFbm(u, v, 40, 3, seed + 1);
            stone = stone * (0.9f + 0.15f * grain);
            float moss = SmoothStep(0.0f, 0.5f, TileFbm(u, v, 6, 5, seed + 2));
            Colour gap = Mix(Hex(0x3a3a2c), Hex(0x4a6a2a), moss);
            float inStone = SmoothStep(0.03f, 0.07f, edge);
            Colour col = Mix(gap, stone, inStone);
            // Moss creeps from the gap on to the stones' rims and fades out by edge = 0.14, which
            // softens the line between gap and stone.
            col = Mix(col, Hex(0x4f7a2c), moss * (1 - SmoothStep(0.05f, 0.14f, edge)) * 0.8f);
            s.albedo.at(x, y) = col;
            s.height.at(x, y) = inStone * (0.4f + 0.6f * dome) + 0.04f * grain;
            s.gloss.at(x, y) = 0.25f * inStone;
        }
}

void WallBasalt(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    // Hexagonal columns: centres on a grid that repeats across the picture.
    const int across = 8; // hexagons across the picture
    const float hw = float(size) / float(across);
    const float rowH = hw * 0.8660254f;
    // For size 512 a hexagon is 64 wide and regular rows would be 55.4 apart, 9.24 rows in all;
    // rounding half of that gives 5, so 10 rows of 51.2. An odd number would put two rows with the
    // same shift next to each other at the seam.
    const int rows = 2 * int(std::lround(float(size) / rowH / 2)); // an even number so rows tile
    const float rh = float(size) / float(rows);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float best = 1e9f, second = 1e9f;
            int bi = 0, bj = 0;
            int j0 = int(fy / rh);
            for (int j = j0 - 1; j <= j0 + 1; ++j) {
                // The row is wrapped before its parity is taken, so row -1 is shifted like row 9
                // of ten, whose continuation it is.
                float shift = (((j % rows) + rows) % rows & 1) ? hw / 2 : 0;
                int i0 = int((fx - shift) / hw);
                // The nearest centre can lie in a neighbouring row or column, so the nine around
                // the pixel are compared. Indices may leave the picture here; they are wrapped
                // only when the colour is drawn.
                for (int i = i0 - 1; i <= i0 + 1; ++i) {
                    float cx = float(i) * hw + shift + hw / 2, cy = float(j) * rh + rh / 2;
                    // Hexagonal distance with the flats to the sides.
                    float dx = std::fabs(fx - cx), dy = std::fabs(fy - cy);
                    // dy is scaled back by the ratio of the real row height to the regular one, so
                    // the distance is measured in a regular hexagon although the rows were
                    // squeezed or stretched to fit.
                    float hexd = std::max(dx, dx * 0.5f + dy * 0.8660254f / (rh / (hw * 0.8660254f)));
                    if (hexd < best) {
                        // The old best becomes the second before it is overwritten; the joint
                        // needs both, since their difference is 0 midway between two columns.
                        second = best;
                        best = hexd;
                        bi = i;
                        bj = j;
                    } else if (hexd < second) {
                        second = hexd;
                    }
                }
            }
            float edge = (second - best) * 0.5f - float(T) * 0.02f;
            float u = fx / float(size), v = fy / float(size);
            // A column cut by the picture's edge is found as -1 on one side and as 7 on the other;
            // wrapping makes them one column with one shade.
            int wi = ((bi % across) + across) % across, wj = ((bj % rows) + rows) % rows;
            float r = HashUnit(wi, wj, 0, seed);
            float grain = TileFbm(u, v, 48, 3, seed + 1);
            float cracks = TileFbm(u, v, 12, 4, seed + 2);
            Colour rock = Mix(Hex(0x2b2d33), Hex(0x44454c), r) * (0.9f + 0.2f * grain);
            rock = Mix(rock, Hex(0x5a5850), SmoothStep(0.3f, 0.8f, cracks) * 0.3f);
            s.albedo.at(x, y) = edge > 0 ? rock : Hex(0x121316);
            s.height.at(x, y) = edge > 0 ? BevelProfile(edge, float(T) * 0.05f) * (0.75f + 0.15f * r) : 0.f;
            s.gloss.at(x, y) = edge > 0 ? 0.5f : 0.f;
        }
}

void WallIce(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float rough = TileFbm(g.u, g.v, 16, 3, seed + 4);
            float d = g.edge - float(T) * 0.03f + rough * 2;
            float depthCloud = TileFbm(g.u, g.v, 6, 5, seed + 1);
            float cracks = 1 - std::fabs(TileFbm(g.u * 1.0f, g.v * 1.0f, 5, 4, seed + 2));
            // Only noise within 0.14 of zero counts as a crack, and squaring narrows it further: a
            // noise value of 0.07 gives 0.93, then 0.5, then 0.25.
            float crack = std::pow(Clamp01((cracks - 0.86f) / 0.14f), 2.f);
            float bubbles = SmoothStep(0.55f, 0.75f, TileFbm(g.u, g.v, 64, 2, seed + 3));
            Colour c = Mix(Hex(0x2a6a9a), Hex(0x8ec8e8), 0.5f + 0.6f * depthCloud);
            c = Mix(c, Hex(0xe8f8ff), crack * 0.8f + bubbles * 0.25f);
            // Frost gathers along the joints.
            c = Mix(c, Hex(0xdff2ff), (1 - SmoothStep(0.f, float(T) * 0.09f, d)) * 0.7f);
            // Painted after the frost, so the joint keeps its flat colour whatever the ice around
            // it looks like.
            if (d <= 0) c = Hex(0xbfe0f0);
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.08f) + 0.04f * depthCloud : 0.f;
            s.gloss.at(x, y) = d > 0 ? 1.f : 0.3f;
        }
}

void WallLava(Surface& s, uint32_t seed) {
    const int size = s.albedo.width;
    const int period = 7;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            // The warp is noise that tiles, so the bent cell borders still meet at the picture's
            // edges.
            float wu = TileFbm(u, v, 4, 3, seed + 7) * 0.35f, wv = TileFbm(u, v, 4, 3, seed + 8) * 0.35f;
            Cells c = Worley2(u * period + wu, v * period + wv, period, seed, 0.95f);
            float edge = c.f2 - c.f1;
            float grain = TileFbm(u, v, 40, 4, seed + 1);
            float crust = TileFbm(u, v, 10, 5, seed + 2);
            // Heat is 1 on the border between two plates and falls to about a third at edge =
            // 0.05; the scorched red below uses 0.12 and so reaches farther into the rock.
            float heat = std::exp(-edge / 0.05f);
            float heatNoise = 0.6f + 0.4f * TileFbm(u, v, 8, 3, seed + 3);
            Colour rock = Mix(Hex(0x17110f), Hex(0x3a302c), 0.5f + 0.6f * crust) * (0.85f + 0.25f * grain);
            // Rock near the cracks is scorched red.
            rock = Mix(rock, Hex(0x5a1a08), std::exp(-edge / 0.12f) * 0.6f);
            Gradient glow{{0.f, Colour(0)}, {0.35f, Hex(0x8a1400)}, {0.7f, Hex(0xff5a10)}, {1.f, Hex(0xffd060)}};
            s.albedo.at(x, y) = rock;
            // Goes into the glow, which Finish adds without shading, so the cracks shine although
            // their height is lowest. With heatNoise at 0.6, edge = 0.1 gives about 0.09, still
            // nearly black.
            s.glow.at(x, y) = glow(Clamp01(heat * heatNoise * 1.15f));
            s.height.at(x, y) = SmoothStep(0.0f, 0.2f, edge) * (0.8f + 0.2f * crust) + 0.05f * grain;
            s.gloss.at(x, y) = 0.3f;
        }
}

void WallMetal(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Panels of two by one blocks, offset in alternate rows.
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            int row = int(fy / float(T));
            float shift = (row & 1) ? float(T) : 0;
            // Panels are 2 T long, so two fill the picture's width and the shift by T returns to
            // the start after two rows; with four rows the layout repeats in both directions.
            float px = std::fmod(fx + shift, float(2 * T));
            float ly = fy - float(row) * float(T);
            float edge = std::min({px, float(2 * T) - px, ly, float(T) - ly}) - float(T) * 0.015f;
            float u = fx / float(size), v = fy / float(size);
            float brushed = TileFbm(u * 0.15f, v * 5.f, 32, 3, seed + 1);
            float wear = TileFbm(u, v, 8, 5, seed + 2);
            // Rivets along the panel's long sides.
            float rivet = 0;
            for (int k = 0; k < 8; ++k) {
                // Eight rivets spaced T / 4 apart, starting half a step in: with T = 128 they sit
                // at 16, 48 and so on up to 240 of the panel's 256 pixels.
                float rx = (float(k) + 0.5f) / 8.f * float(2 * T);
                for (float ry : {float(T) * 0.09f, float(T) * 0.91f}) {
                    float dd = std::hypot(px - rx, ly - ry) / (float(T) * 0.035f);
                    rivet = std::max(rivet, std::sqrt(Clamp01(1 - dd * dd)));
                }
            }
            int panel = int((fx + shift) / float(2 * T));
            // In shifted rows the last half panel has number 2, which the mask turns into 0, the
            // number of the half at the left edge, so both halves share one shade.
            float r = HashUnit(panel & 1, row, 0, seed);
            Colour c = Mix(Hex(0x5a6670), Hex(0x75828c), r) * (0.92f + 0.1f * brushed);
            c = Mix(c, Hex(0x8a5a3a), SmoothStep(0.4f, 0.85f, wear) * 0.35f);
            c = Mix(c, Hex(0xa8b4bc), rivet * 0.4f);
            s.albedo.at(x, y) = edge > 0 ? c : Hex(0x16191c);
            s.height.at(x, y) = edge > 0 ? BevelProfile(edge, float(T) * 0.04f) * (0.8f + 0.2f * rivet) : 0.f;
            s.gloss.at(x, y) = edge > 0 ? 0.8f : 0.f;
        }
}

void WallJade(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float wu = TileFbm(g.u, g.v, 4, 4, seed + 1), wv = TileFbm(g.u, g.v, 4, 4, seed + 2);
            // The offsets are added before the coordinates are scaled and come from tiling noise,
            // so the swirls still repeat with the picture.
            float swirl = TileFbm(g.u + 0.15f * wu, g.v + 0.15f * wv, 6, 5, seed + 3);
            float vein = std::fabs(TileFbm(g.u + 0.2f * wv, g.v + 0.2f * wu, 8, 4, seed + 4));
            Colour stone = Mix(Hex(0x1d6a4a), Hex(0x4aa47a), 0.5f + 0.7f * swirl);
            stone = Mix(stone, Hex(0xc8f0d8), std::exp(-vein * 30.f) * 0.6f);
            stone = Mix(stone, Hex(0x0c3a28), SmoothStep(0.3f, 0.7f, -swirl) * 0.5f);
            // A lattice of gold: the block's border and a diamond within it.
            float cx = g.lx / float(T) - 0.5f, cy = g.ly / float(T) - 0.5f;
            // |cx| + |cy| is constant along a diamond, so this is 0 on its outline and grows on
            // both sides of it; the factor T turns it into pixels for the comparison with the
            // border.
            float diamond = std::fabs(std::fabs(cx) + std::fabs(cy) - 0.36f) * float(T);
            float border = g.edge;
            // The nearer of the two gold lines counts, so border and diamond share the same
            // profile. The 0.02 T taken off makes the border strip that much broader.
            float line = std::min(border - float(T) * 0.02f, diamond);
            float gold = 1 - SmoothStep(float(T) * 0.018f, float(T) * 0.03f, line);
            Colour goldColour = Mix(Hex(0xb8862a), Hex(0xffe08a), 0.5f + 0.5f * TileFbm(g.u, g.v, 32, 2, seed + 5));
            s.albedo.at(x, y) = Mix(stone, goldColour, gold);
            float raised = 1 - SmoothStep(0.f, float(T) * 0.03f, line);
            // On plain stone the full bevel cancels the -0.3 and leaves 0.5, while gold rises to
            // about 0.8. At the block's very side the bevel is 0 and the gold comes back down to
            // 0.5, which marks off neighbouring blocks.
            s.height.at(x, y) = 0.5f + 0.3f * raised + 0.3f * BevelProfile(border, float(T) * 0.03f) - 0.3f;
            s.gloss.at(x, y) = 0.7f + 0.3f * gold;
        }
}

// The keys are the values of "style" in a recipe. The map is built on the first call and lives as
// long as the program, so the reference stays valid.
const std::map<std::string, Style>& FloorStyles() {
    static const std::map<std::string, Style> styles{
        {"marble", FloorMarble}, {"slate", FloorSlate}, {"parquet", FloorParquet},
        {"checker", FloorChecker}, {"metal", FloorMetal}, {"mosaic", FloorMosaic}};
    return styles;
}

// Kept apart from the floors because a name may stand in both: "metal" means WallMetal here and
// FloorMetal there.
const std::map<std::string, Style>& WallStyles() {
    static const std::map<std::string, Style> styles{
        {"brick", WallBrick}, {"ashlar", WallAshlar}, {"cobble", WallCobble}, {"basalt", WallBasalt},
        {"ice", WallIce}, {"lava", WallLava}, {"metal", WallMetal}, {"jade", WallJade}};
    return styles;
}

// l arrives with the painter's own values, which stand for whatever the recipe leaves out. The
// direction of the light and wrap are not read, as they depend on how the game shows the picture.
Lighting ReadLighting(const Recipe& r, Lighting l) {
    l.depth = r.Number("relief", l.depth);
    l.ambient = r.Number("ambient", l.ambient);
    l.specular = r.Number("specular", l.specular);
    l.shininess = r.Number("shininess", l.shininess);
    return l;
}

Image PaintStyled(const Recipe& r, const std::map<std::string, Style>& styles, const Lighting& lighting) {
    auto [w, h] = r.Size(512, 512);
    // The styles divide the width by 4 in whole numbers and use it for both directions. A width of
    // 510 would give T = 127 against cells of 127.5 in Grid, and the pattern would no longer meet
    // itself.
    if (w != h || w % 4 != 0) throw std::runtime_error(r.Origin() + ": tiling pictures are square, a multiple of 4 wide");
    std::string style = r.Text("style");
    auto it = styles.find(style);
    if (it == styles.end()) throw std::runtime_error(r.Origin() + ": unknown style \"" + style + "\"");
    Surface s(w, h);
    // The style fills colour, relief and gloss for the whole surface; among the styles of both
    // maps WallLava alone also writes the glow.
    it->second(s, uint32_t(r.Integer("seed", 1)));
    Image out = Finish(s, ReadLighting(r, lighting));
    // The board keeps its floor dark and its walls apart from the floor this
    // way, so that flames, which add their light to the floor, stay orange
    // on every one.
    ApplyTone(r, out);
    return out;
}

// The floor is shown turned half round (the picture's top towards the
// player); the light comes from beyond the board's far left corner, which is
// the picture's lower right.
Image PaintFloor(const Recipe& r, Context&) {
    Lighting l;
    l.light = Light(0.5f, 0.55f, 0.68f);
    return PaintStyled(r, FloorStyles(), l);
}

// Wall tops show the picture with its top towards the player, unmirrored:
// light from beyond the far left is the picture's lower left.
Image PaintWall(const Recipe& r, Context&) {
    Lighting l;
    // x has the opposite sign from the floor's light, as the wall picture is laid the other way
    // round; wrap stays true, as these pictures tile.
    l.light = Light(-0.5f, 0.55f, 0.68f);
    return PaintStyled(r, WallStyles(), l);
}

// ---- Crates: one face each, symmetric across both middle lines ----

// u, v from -1 to 1 across the face; k converts face units to pixels.
struct FacePos {
    // au and av are the absolute values of u and v: a shape built from them alone is the same in
    // all four quarters. k is half the width, 256 for a picture of 512, because the face spans two
    // units.
    float u, v, au, av, k;
    int x, y;
};

// A plank of wood: colour from its grain along the plank, id keeps planks apart.
Colour WoodGrain(float along, float across, float id, uint32_t seed, const Gradient& wood) {
    // id moves the noise to another place for each plank and also lightens or darkens it; callers
    // pass values between 0 and 1, so 0.5 leaves the tone unchanged.
    float ring = Fbm2(along * 1.5f + id * 31, across * 0.8f + id * 7, 3, 0, seed + 1);
    float grain = std::sin((across * 7.f + ring * 2.5f + id * 5) * 3.14159f);
    float fibre = Fbm2(along * 30.f + id * 13, across * 3.f, 3, 0, seed + 2);
    return wood(Clamp01(0.5f + 0.2f * grain + 0.15f * fibre + (id - 0.5f) * 0.3f));
}

float NailHead(float px, float py, float cx, float cy, float r) {
    float d = std::hypot(px - cx, py - cy) / r;
    // A dome: 1 in the middle, 0.8 at six tenths of the radius, 0 from the radius outwards, so
    // callers can combine several nails with max.
    return std::sqrt(Clamp01(1 - d * d));
}

void CrateWood(Surface& s, const FacePos& p, uint32_t seed) {
    Gradient frameWood{{0.f, Hex(0x5a3518)}, {0.5f, Hex(0x7e4e26)}, {1.f, Hex(0x9a6634)}};
    Gradient boardWood{{0.f, Hex(0x9a6a38)}, {0.5f, Hex(0xc08a4c)}, {1.f, Hex(0xd8a866)}};
    // In face units, where the whole face is 2: at 512 pixels the frame is about 51 pixels wide
    // and a brace about 44.
    const float fw = 0.2f, bw = 0.17f;
    float edge, height, along, across, id;
    Colour c;
    float diag1 = std::fabs(p.u - p.v) * 0.70710678f, diag2 = std::fabs(p.u + p.v) * 0.70710678f;
    // The first case that fits wins, which stacks the parts: the frame hides the ends of the
    // braces, and both hide the boards.
    if (p.av > 1 - fw || p.au > 1 - fw) {
        // The frame: long planks top and bottom, short ones at the sides.
        bool horizontal = p.av > 1 - fw;
        along = horizontal ? p.u : p.v;
        across = horizontal ? p.av : p.au;
        // Corners go to the top and bottom planks, so these end at the face's side (1 - au), while
        // the upright ones end where they meet them ((1 - fw) - av). The third term draws those
        // end joints.
        edge = horizontal ? std::min({1 - p.av, p.av - (1 - fw), 1 - p.au})
                          : std::min({1 - p.au, p.au - (1 - fw), (1 - fw) - p.av});
        // Four different ids, one for each frame plank, so that no two show the same grain.
        id = horizontal ? (p.v > 0 ? 0.2f : 0.8f) : (p.u > 0 ? 0.4f : 0.65f);
        c = WoodGrain(along, across * 4, id, seed, frameWood);
        height = 1.f;
    } else if (std::min(diag1, diag2) < bw / 2) {
        // The braces from corner to corner.
        bool first = diag1 < diag2;
        along = first ? (p.u + p.v) * 0.70710678f : (p.u - p.v) * 0.70710678f;
        float d = first ? diag1 : diag2;
        edge = bw / 2 - d;
        id = first ? 0.3f : 0.7f;
        c = WoodGrain(along, d * 4, id, seed, frameWood) * 1.05f;
        height = 0.85f;
    } else {
        // Boards behind, laid across.
        const int boards = 5;
        // Spreads the open part, v from -0.8 to 0.8, over 0 to 5: v = 0 gives 2.5, the middle of
        // board 2. The clamp below covers rounding at both ends.
        float t = (p.v + 1 - fw) / (2 * (1 - fw)) * float(boards);
        int board = std::clamp(int(t), 0, boards - 1);
        float f = t - float(board);
        // Back from fractions of a board to face units, a board being 1.6 / 5 = 0.32 high, so that
        // edge means the same in all three branches when k turns it into pixels.
        edge = std::min(f, 1 - f) * 2 * (1 - fw) / float(boards);
        id = HashUnit(board, 0, 0, seed);
        c = WoodGrain(p.u, f, id, seed, boardWood);
        height = 0.55f;
        // Shadow cast by the frame and braces on the boards.
        float nearFrame = std::min(1 - fw - p.au, 1 - fw - p.av);
        float nearBrace = std::min(diag1, diag2) - bw / 2;
        // Both distances are positive on the boards; the shade is 0.6 right beside the wood above
        // and gone at 0.06.
        c = c * (0.6f + 0.4f * SmoothStep(0.f, 0.06f, std::min(nearFrame, nearBrace)));
    }
    float ek = edge * p.k;
    float h = height * BevelProfile(ek, 5.f) + 0.03f * Fbm2(p.u * 20, p.v * 20, 3, 0, seed + 5);
    // Nails: at the frame corners, the ends of the braces and their crossing.
    float nail = 0;
    float r = 0.028f;
    for (float nu : {-1.f, 1.f})
        for (float nv : {-1.f, 1.f}) {
            nail = std::max(nail, NailHead(p.u, p.v, nu * (1 - fw / 2), nv * (1 - fw / 2), r));
            nail = std::max(nail, NailHead(p.u, p.v, nu * (1 - fw - 0.09f), nv * (1 - fw - 0.09f), r));
            // This line and the next add nails partway along the frame's planks, 0.495 from the
            // middle. The signs from the loops set each nail in all four quarters.
            nail = std::max(nail, NailHead(p.u, p.v, nu * 0.55f * (1 - fw / 2), nv * (1 - fw / 2), r));
            nail = std::max(nail, NailHead(p.u, p.v, nu * (1 - fw / 2), nv * 0.55f * (1 - fw / 2), r));
        }
    nail = std::max(nail, NailHead(p.u, p.v, 0, 0, r * 1.3f));
    if (nail > 0) {
        c = Mix(c, Hex(0x3c3a38) * (0.7f + 0.6f * nail), SmoothStep(0.f, 0.2f, nail));
        // The nail stands on the plank's full height, not on h, so a bevel under it does not pull
        // it down.
        h = std::max(h, height + 0.25f * nail);
    }
    s.albedo.at(p.x, p.y) = c;
    s.height.at(p.x, p.y) = h;
    s.gloss.at(p.x, p.y) = nail > 0 ? 1.f : 0.12f;
}

void CrateSteel(Surface& s, const FacePos& p, uint32_t seed) {
    const float fw = 0.17f;
    // One noise is stretched along u and the other along v, so that each frame bar can be brushed
    // along its own length.
    float brushedH = Fbm2(p.u * 0.6f, p.v * 40.f, 3, 0, seed + 1), brushedV = Fbm2(p.u * 40.f, p.v * 0.6f, 3, 0, seed + 2);
    float wear = Fbm2(p.u * 3, p.v * 3, 5, 0, seed + 3);
    Colour c;
    float h, gloss = 0.8f;
    if (p.av > 1 - fw || p.au > 1 - fw) {
        bool horizontal = p.av - (1 - fw) > p.au - (1 - fw);
        // The larger of au and av runs from 1 - fw to 1 across the bar, so this is the distance to
        // the nearer of its outer and inner sides, in pixels.
        float edge = std::min(1 - std::max(p.au, p.av), std::max(p.au, p.av) - (1 - fw)) * p.k;
        c = Mix(Hex(0x6a747e), Hex(0x8a949c), 0.5f + 0.5f * (horizontal ? brushedH : brushedV));
        h = BevelProfile(edge, 7.f);
        // Corner plates with four bolts.
        if (p.au > 1 - fw && p.av > 1 - fw) {
            float bolt = 0;
            // Two positions in each direction make four bolts, at 0.3 and 0.7 of the frame's width
            // from the outer sides. Using au and av repeats them in all four corners.
            for (float bu : {1 - fw * 0.3f, 1 - fw * 0.7f})
                for (float bv : {1 - fw * 0.3f, 1 - fw * 0.7f}) bolt = std::max(bolt, NailHead(p.au, p.av, bu, bv, 0.035f));
            c = Mix(Hex(0x4e565e), Hex(0x9aa4ac), bolt);
            // At least 1, so the plate lies flat over the bevels of the two bars that meet beneath
            // it.
            h = std::max(h, 1 + 0.3f * bolt);
        }
    } else {
        // The recessed panel with a diamond tread.
        float k = 14.f;
        float ru = (p.u + p.v) * 0.70710678f * k, rv = (p.u - p.v) * 0.70710678f * k;
        // floor keeps the fractions within a cell in the half of the face where ru or rv is
        // negative.
        float fu = ru - std::floor(ru) - 0.5f, fv = rv - std::floor(rv) - 0.5f;
        bool turn = ((int(std::floor(ru)) + int(std::floor(rv))) & 1) != 0;
        float a = turn ? fu : fv, b = turn ? fv : fu;
        float tread = SmoothStep(0.f, 0.6f, 1 - (a * a / 0.16f + b * b / 0.012f));
        c = Mix(Hex(0x59626a), Hex(0x8f989f), tread * 0.6f + 0.2f * wear);
        float inner = std::min(1 - fw - p.au, 1 - fw - p.av);
        c = c * (0.55f + 0.45f * SmoothStep(0.f, 0.08f, inner));
        h = 0.45f + 0.12f * tread;
        // A raised ring in the middle.
        float ring = std::fabs(std::hypot(p.u, p.v) - 0.34f);
        // The ring is solid up to 0.035 from its middle line and gone at 0.05; the same weight
        // blends colour and height, so the paint ends where the relief does.
        float rr = 1 - SmoothStep(0.035f, 0.05f, ring);
        if (rr > 0) {
            c = Mix(c, Hex(0xd8a020), rr * 0.9f);
            h = Mix(h, 0.8f, rr);
        }
    }
    // Rust comes last and lies on frame, panel and ring alike.
    c = Mix(c, Hex(0x7a4a2a), SmoothStep(0.45f, 0.9f, wear) * 0.3f);
    s.albedo.at(p.x, p.y) = c;
    s.height.at(p.x, p.y) = h;
    s.gloss.at(p.x, p.y) = gloss;
}

void CrateOrnate(Surface& s, const FacePos& p, uint32_t seed) {
    const float fw = 0.16f;
    float tarnish = Fbm2(p.u * 4, p.v * 4, 5, 0, seed + 1);
    Colour gold = Mix(Hex(0xa87a24), Hex(0xf0c860), 0.5f + 0.5f * tarnish);
    Colour c;
    float h, gloss;
    float outer = std::max(p.au, p.av);
    if (outer > 1 - fw) {
        float edge = std::min(1 - outer, outer - (1 - fw)) * p.k;
        // An engraved running pattern along the frame.
        float along = p.av > p.au ? p.u : p.v;
        // The absolute sine has the same value at along and -along, so the engraving mirrors
        // across the middle of each side.
        float wave = std::fabs(std::sin(along * 18.f)) * 0.5f;
        float acrossF = (outer - (1 - fw)) / fw - 0.5f;
        // A soft groove whose middle swings between -0.15 and 0.15 of the frame's width, where the
        // sides lie at -0.5 and 0.5, so it stays clear of both bevels.
        float groove = std::exp(-std::pow((acrossF - (wave - 0.25f) * 0.6f) / 0.08f, 2.f));
        c = gold * (1 - 0.45f * groove);
        h = BevelProfile(edge, 6.f) - 0.12f * groove;
        gloss = 1;
    } else {
        // Lacquered red panel, with gold corner fans and a medallion.
        float lacquer = Fbm2(p.u * 2, p.v * 2, 4, 0, seed + 2);
        c = Mix(Hex(0x5a0c10), Hex(0x8a1a1a), 0.5f + 0.5f * lacquer);
        h = 0.5f;
        gloss = 0.8f;
        float inner = 1 - fw - outer;
        c = c * (0.6f + 0.4f * SmoothStep(0.f, 0.07f, inner));
        // Corner fans.
        float fd = std::hypot(1 - fw - p.au, 1 - fw - p.av);
        // The angle is measured at the panel's inner corner and covers a quarter turn, in which
        // |cos 8a| peaks at 0, 22.5, 45, 67.5 and 90 degrees: five ribs, the outer two along the
        // frame.
        float fan = (1 - SmoothStep(0.2f, 0.215f, fd)) * (0.6f + 0.4f * std::fabs(std::cos(std::atan2(1 - fw - p.av, 1 - fw - p.au) * 8)));
        // Medallion: a ring, a diamond and a gem.
        float r = std::hypot(p.u, p.v);
        float ring = 1 - SmoothStep(0.03f, 0.045f, std::fabs(r - 0.42f));
        // The diamond's points reach 0.36 and its sides come within about 0.25 of the middle, so
        // it fits between the gem, gone at 0.135, and the ring, which begins at 0.375. Enlarging
        // one means moving the others.
        float diamond = 1 - SmoothStep(0.02f, 0.035f, std::fabs(p.au + p.av - 0.36f));
        float gem = 1 - SmoothStep(0.12f, 0.135f, r);
        // The largest weight, not the sum, so overlapping ornaments stay one even layer of gold.
        float goldAmount = std::max({fan, ring, diamond});
        if (goldAmount > 0) {
            c = Mix(c, gold, goldAmount);
            h = Mix(h, 0.75f, goldAmount);
            gloss = Mix(gloss, 1.f, goldAmount);
        }
        if (gem > 0) {
            float dome = std::sqrt(Clamp01(1 - r * r / (0.12f * 0.12f)));
            c = Mix(c, Mix(Hex(0x0a4a6a), Hex(0x4ad0ff), dome), gem);
            h = Mix(h, 0.6f + 0.4f * dome, gem);
            gloss = 1;
        }
    }
    s.albedo.at(p.x, p.y) = c;
    s.height.at(p.x, p.y) = h;
    s.gloss.at(p.x, p.y) = gloss;
}

void CrateEnergy(Surface& s, const FacePos& p, uint32_t seed) {
    const float fw = 0.14f;
    float outer = std::max(p.au, p.av);
    float grain = Fbm2(p.u * 12, p.v * 12, 3, 0, seed + 1);
    Colour c = Mix(Hex(0x1a1e26), Hex(0x2a303a), 0.5f + 0.5f * grain);
    float h = 0.5f, gloss = 0.6f;
    Colour glow(0);
    Colour cyan = Hex(0x30d0ff);
    if (outer > 1 - fw) {
        float edge = std::min(1 - outer, outer - (1 - fw)) * p.k;
        c = Mix(Hex(0x3a424e), Hex(0x56606c), 0.5f + 0.5f * grain);
        h = BevelProfile(edge, 8.f);
        gloss = 0.9f;
    } else {
        float inner = 1 - fw - outer;
        c = c * (0.6f + 0.4f * SmoothStep(0.f, 0.06f, inner));
        // Glowing channels: a square ring, lines to the middle, a core.
        auto channel = [&](float d, float width) { return std::exp(-(d * d) / (width * width)); };
        float ringSq = channel(std::max(p.au, p.av) - 0.62f, 0.018f);
        // The spokes run along both axes from just outside the core ring to the square ring at
        // 0.62, where the last factor cuts them off.
        float spokes = std::max(channel(p.au, 0.012f) * SmoothStep(0.25f, 0.3f, p.av) * (p.av < 0.62f ? 1.f : 0.f),
                                channel(p.av, 0.012f) * SmoothStep(0.25f, 0.3f, p.au) * (p.au < 0.62f ? 1.f : 0.f));
        // Short lines on the diagonals, from just outside the square ring to 0.82, a little short
        // of the frame at 0.86.
        float diag = channel(std::fabs(p.au - p.av), 0.012f) * SmoothStep(0.66f, 0.7f, outer) * (outer < 1 - fw - 0.04f ? 1.f : 0.f);
        float r = std::hypot(p.u, p.v);
        float core = std::exp(-r * r / 0.012f);
        float coreRing = channel(r - 0.2f, 0.02f);
        // Lines combine with max, so their crossings do not light up as brighter spots; only the
        // core is added on top. The sum may pass 1, and ApplyTone's clamp brings the finished
        // pixel back.
        float light = std::max({ringSq, spokes, diag, coreRing}) + core;
        glow = cyan * (0.9f * light) + Colour(1) * (0.6f * core);
        // Grooves the light runs in.
        h = 0.5f - 0.12f * std::max({ringSq, spokes, diag});
        c = Mix(c, Hex(0x0a2a3a), std::max({ringSq, spokes, diag}));
        // Halo of the light on the dark surface.
        glow += cyan * (0.18f * std::exp(-std::pow((std::max(p.au, p.av) - 0.62f) / 0.08f, 2.f)) + 0.35f * std::exp(-r * r / 0.06f));
    }
    s.albedo.at(p.x, p.y) = c;
    s.height.at(p.x, p.y) = h;
    s.gloss.at(p.x, p.y) = gloss;
    s.glow.at(p.x, p.y) = glow;
}

using CrateStyle = std::function<void(Surface&, const FacePos&, uint32_t)>;

Image PaintCrate(const Recipe& r, Context&) {
    auto [w, h] = r.Size(512, 512);
    static const std::map<std::string, CrateStyle> styles{
        {"wood", CrateWood}, {"steel", CrateSteel}, {"ornate", CrateOrnate}, {"energy", CrateEnergy}};
    std::string style = r.Text("style");
    auto it = styles.find(style);
    if (it == styles.end()) throw std::runtime_error(r.Origin() + ": unknown style \"" + style + "\"");
    uint32_t seed = uint32_t(r.Integer("seed", 1));
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            FacePos p;
            // Measured at pixel centres, so mirrored pixels get exactly opposite values: in a
            // width of 512 the first gives -511/512 and the last 511/512.
            p.u = (float(x) + 0.5f) / float(w) * 2 - 1;
            p.v = (float(y) + 0.5f) / float(h) * 2 - 1;
            p.au = std::fabs(p.u);
            p.av = std::fabs(p.v);
            // From the width alone, so in a picture that is not square the bevels are still
            // measured in pixels of the width.
            p.k = float(w) / 2;
            p.x = x;
            p.y = y;
            it->second(s, p, seed);
        }
    Lighting l;
    // Faces are shown turned and mirrored; light from nearly in front keeps
    // every face believable.
    l.light = Light(-0.3f, -0.4f, 0.87f);
    // A face ends at its edges and does not continue on the opposite side.
    l.wrap = false;
    l.depth = 10;
    Image out = Finish(s, ReadLighting(r, l));
    ApplyTone(r, out);
    return out;
}

// The three outer sides of the board's slab: 16 or 12 units long, half a
// unit high, with the picture repeated every 4 units along and once over the
// height, its top row at the bottom edge of the slab. The bricks are laid out
// in those real proportions (so they look squeezed in the picture itself) and
// lit from above.
Image PaintBrick(const Recipe& r, Context&) {
    auto [w, h] = r.Size(512, 512);
    uint32_t seed = uint32_t(r.Integer("seed", 3));
    const float length = 4.f, height = 0.51f;
    // Paint in true proportions first, then fit to the picture.
    const int scale = 256; // pixels per unit
    // 1024 by 130 pixels: the height of 130.56 is cut to a whole number.
    const int W = int(length * float(scale)), H = int(height * float(scale));
    Surface s(W, H);
    // Ten bricks of 0.4 fill the length of 4 exactly, so the row repeats along the slab; in
    // shifted courses the fmod below turns the half brick at the end into the other half of brick
    // 0.
    const float courseH = height / 4, brickL = 0.4f, mortar = 0.012f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float wx = (float(x) + 0.5f) / float(scale), wy = (float(y) + 0.5f) / float(scale); // wy: down from the top
            int course = int(wy / courseH);
            float shift = (course & 1) ? brickL / 2 : 0;
            float bx = std::fmod(wx + shift, length);
            int brick = int(bx / brickL);
            float lx = bx - float(brick) * brickL, ly = wy - float(course) * courseH;
            float u = wx / length, v = wy / height;
            // 64 lattice cells over 4 units and 8 over 0.51 are both about 16 per unit, so the
            // grains are as long as they are high. The period of 64 equals the count along the
            // slab and lets the grit repeat there.
            float grit = Fbm2(u * 64, v * 8, 3, 64, seed + 1);
            float edge = std::min({lx, brickL - lx, ly, courseH - ly}) - mortar / 2 + grit * 0.004f;
            float rnd = HashUnit(brick, course, 0, seed);
            // Dark stone bricks of the slab, weathered towards the bottom.
            Colour stone = Mix(Hex(0x4a3e3a), Hex(0x6a5a50), rnd);
            stone = Mix(stone, Hex(0x7a4a32), HashUnit(brick, course, 1, seed) * 0.35f);
            float blotch = Fbm2(u * 16, v * 2, 4, 16, seed + 2);
            stone = stone * (0.85f + 0.2f * blotch + 0.1f * grit);
            stone = stone * (1.05f - 0.35f * v);
            Colour m = Hex(0x8a8274) * (0.75f + 0.2f * grit) * (1.05f - 0.4f * v);
            // A capstone course along the top edge.
            if (wy < 0.03f) {
                stone = Hex(0x8a8478) * (0.9f + 0.1f * grit);
                // Replaces the brick's edge. The added 0.01 keeps the top row clear of the joint,
                // so the upper side stays almost flat, while the lower one drops to 0 and parts
                // the capstone from the bricks.
                edge = std::min(0.03f - wy, wy + 0.01f);
            }
            float ek = edge * float(scale);
            s.albedo.at(x, y) = edge > 0 ? stone : m;
            s.height.at(x, y) = edge > 0 ? BevelProfile(ek, 3.f) * (0.9f + 0.1f * grit) : 0.1f;
            s.gloss.at(x, y) = 0.1f;
        }
    Lighting l;
    l.light = Light(-0.25f, -0.7f, 0.67f); // from above
    l.depth = 4;
    // The slab's picture gets no ApplyTone, so "saturation", "tint" and "gain" in its recipe have
    // no effect.
    Image lit = Finish(s, ReadLighting(r, l));
    // Fit into the picture: the picture's top row is the slab's bottom.
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx = (float(x) + 0.5f) / float(w) * float(W);
            // Turned upside down: row 0 of the picture reads from just above H, the bottom of the
            // painted slab.
            float sy = (1 - (float(y) + 0.5f) / float(h)) * float(H);
            // Average over the squeezed span along the slab.
            Colour sum(0);
            int taps = W / w;
            // With w = 512 there are two taps, half a painted pixel to each side of sx: the first
            // column has sx = 1 and averages 0.5 and 1.5, the centres of the first two painted
            // pixels.
            for (int k = 0; k < taps; ++k) sum += lit.Bilinear(sx - float(taps) / 2 + float(k) + 0.5f, sy, true);
            out.at(x, y) = sum * (1.f / float(taps));
        }
    return out;
}

} // namespace

// The painters are local to this file, so picture kinds reach them only through the names given
// here.
void RegisterMaterialPainters() {
    RegisterPainter("floor", PaintFloor);
    RegisterPainter("wall", PaintWall);
    RegisterPainter("crate", PaintCrate);
    RegisterPainter("brick", PaintBrick);
}

} // namespace pictures
