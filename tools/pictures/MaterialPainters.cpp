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

float CellRand(int ix, int iy, int k, uint32_t seed) { return HashUnit(ix & 1023, iy & 1023, k, seed); }

using Style = std::function<void(Surface&, uint32_t seed)>;

// ---- Floors: 4 x 4 tiles, lit from beyond the far left of the board ----

void FloorMarble(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float grout = float(T) * 0.022f;
            float d = g.edge - grout;
            float r0 = CellRand(g.ix, g.iy, 0, seed), r1 = CellRand(g.ix, g.iy, 1, seed);
            // Each slab is cut from another part of the block: its own veins.
            float px = g.lx / float(T) * 2.2f + r0 * 37, py = g.ly / float(T) * 2.2f + r1 * 41;
            float wx = Fbm2(px * 0.8f, py * 0.8f, 4, 0, seed + 3), wy = Fbm2(px * 0.8f + 9, py * 0.8f + 4, 4, 0, seed + 4);
            float vein = std::fabs(Fbm2(px + 1.6f * wx, py * 0.35f + 1.6f * wy, 5, 0, seed + 5));
            float fine = std::fabs(Fbm2(px * 2.5f + 2 * wy, py * 2.5f + 2 * wx, 4, 0, seed + 6));
            Colour base = Mix(Hex(0xeee6da), Hex(0xdcdde2), r0);
            base = Mix(base, Hex(0xf6f1e8), 0.5f + 0.5f * Fbm2(px * 0.7f, py * 0.7f, 3, 0, seed + 7));
            Colour c = Mix(base, Hex(0x6f7380), std::exp(-vein * 28.f) * 0.85f);
            c = Mix(c, Hex(0xa8a49a), std::exp(-fine * 40.f) * 0.35f);
            if (d <= 0) c = Hex(0x6b665e) * (0.8f + 0.2f * HashUnit(x, y, 2, seed));
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.035f) : 0.f;
            s.gloss.at(x, y) = d > 0 ? 1.f : 0.1f;
        }
}

void FloorSlate(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const Colour tones[] = {Hex(0x4b5661), Hex(0x3f4a50), Hex(0x58595a), Hex(0x4a5048), Hex(0x55505a)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            // Chipped, uneven edges.
            float chip = TileFbm(g.u, g.v, 16, 3, seed + 1) * float(T) * 0.025f;
            float d = g.edge - float(T) * 0.045f + chip;
            float r0 = CellRand(g.ix, g.iy, 0, seed);
            Colour tone = tones[int(r0 * 5) % 5];
            // Cleft layers: noise drawn out along one direction, other per tile.
            bool across = CellRand(g.ix, g.iy, 1, seed) > 0.5f;
            float a = across ? g.u : g.v, b = across ? g.v : g.u;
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
            int plank = std::min(3, int(b / plankWidth));
            float pb = b - float(plank) * plankWidth;
            float seam = std::min({pb, plankWidth - pb});
            float edge = std::min(seam, g.edge);
            float r = CellRand(g.ix * 4 + plank, g.iy, 0, seed);
            float along = a / float(T), acrossP = pb / plankWidth;
            float ring = Fbm2(along * 1.2f + r * 50, acrossP * 0.6f, 3, 0, seed + 1);
            float grain = std::sin((acrossP * 5.f + ring * 3.f + r * 9) * 3.14159f);
            float fibre = Fbm2(along * 40.f + r * 20, acrossP * 2.5f, 3, 0, seed + 2);
            float t = Clamp01(0.45f + 0.22f * grain + 0.15f * fibre + (r - 0.5f) * 0.45f);
            Colour c = wood(t);
            // A knot here and there.
            float kx = along - CellRand(g.ix * 4 + plank, g.iy, 3, seed), ky = acrossP - 0.5f;
            if (CellRand(g.ix * 4 + plank, g.iy, 2, seed) > 0.7f)
                c = Mix(c, Hex(0x4a2a12), std::exp(-(kx * kx * 60 + ky * ky * 8)) * 0.8f);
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

void FloorMetal(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float d = g.edge - float(T) * 0.02f;
            // Diamond tread: raised lozenges on a turned grid, alternating direction.
            float c8 = float(T) / 8.f;
            float ru = (g.lx + g.ly) * 0.70710678f / c8, rv = (g.lx - g.ly) * 0.70710678f / c8;
            int cu = int(std::floor(ru)), cv = int(std::floor(rv));
            float fu = ru - float(cu) - 0.5f, fv = rv - float(cv) - 0.5f;
            bool turn = ((cu + cv) & 1) != 0;
            float a = turn ? fu : fv, b = turn ? fv : fu;
            float lozenge = 1 - (a * a / 0.16f + b * b / 0.012f);
            float tread = SmoothStep(0.f, 0.6f, lozenge);
            // Four rivets near the corners of each plate.
            float rivet = 0;
            for (float rx : {0.1f, 0.9f})
                for (float ry : {0.1f, 0.9f}) {
                    float dd = std::hypot(g.lx - rx * float(T), g.ly - ry * float(T)) / (float(T) * 0.045f);
                    rivet = std::max(rivet, std::sqrt(Clamp01(1 - dd * dd)));
                }
            float wear = TileFbm(g.u, g.v, 8, 5, seed + 1);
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

// The motif of a mosaic tile: an eight-pointed star in gold on deep blue,
// in a ring of white and terracotta. u, v from -1 to 1.
Colour MosaicMotif(float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    float star = 0.52f + 0.2f * std::cos(a * 8.f);
    star = std::pow(std::fabs(std::cos(a * 4.f)), 0.6f) * 0.42f + 0.2f;
    if (r < 0.12f) return Hex(0xc0392b);
    if (r < star) return Hex(0xe8b84a);
    if (r > 0.7f && r < 0.8f) return Hex(0xf0ead8);
    if (r >= 0.8f && r < 0.88f) return Hex(0xb5562e);
    if (std::max(std::fabs(u), std::fabs(v)) > 0.9f) return Hex(0xf0ead8);
    return Hex(0x1f3f7a);
}

void FloorMosaic(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const int pieces = 13; // tesserae across a tile
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            GridPos g = Grid(x, y, size, 4);
            float p = float(T) / float(pieces);
            int qx = int(g.lx / p), qy = int(g.ly / p);
            float fx = g.lx - float(qx) * p, fy = g.ly - float(qy) * p;
            float gap = std::min({fx, p - fx, fy, p - fy});
            float cu = (float(qx) + 0.5f) / float(pieces) * 2 - 1, cv = (float(qy) + 0.5f) / float(pieces) * 2 - 1;
            Colour c = MosaicMotif(cu, cv);
            float jitter = HashUnit(g.ix * 16 + qx, g.iy * 16 + qy, 0, seed);
            c = c * (0.82f + 0.3f * jitter);
            float grain = TileFbm(g.u, g.v, 48, 2, seed + 2);
            c = c * (0.95f + 0.07f * grain);
            float d = gap - 1.4f;
            if (d <= 0) c = Hex(0x8c857a) * 0.8f;
            // Each tessera is set a little crooked.
            float tilt = (HashUnit(g.ix * 16 + qx, g.iy * 16 + qy, 1, seed) - 0.5f) * 0.15f;
            s.albedo.at(x, y) = c;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, 2.2f) * (0.9f + tilt * (fx / p - 0.5f)) : 0.f;
            s.gloss.at(x, y) = d > 0 ? 0.8f : 0.f;
        }
}

// ---- Walls: one pattern over 4 x 4 blocks, seen from above ----

void WallBrick(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const float bw = float(T) / 2, bh = float(T) / 4, mortar = float(T) * 0.035f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fy = float(y) + 0.5f, fx = float(x) + 0.5f;
            int row = int(fy / bh);
            float shift = (row & 1) ? bw / 2 : 0;
            float bx = fx + shift;
            int col = int(std::floor(bx / bw));
            float lx = bx - float(col) * bw, ly = fy - float(row) * bh;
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
            float d = edge + chip;
            s.albedo.at(x, y) = d > 0 ? brick : mortarColour;
            s.height.at(x, y) = d > 0 ? BevelProfile(d, float(T) * 0.04f) * (0.9f + 0.1f * grit) : 0.1f + 0.05f * grit;
            s.gloss.at(x, y) = 0.15f;
        }
}

void WallAshlar(Surface& s, uint32_t seed) {
    const int size = s.albedo.width, T = size / 4;
    const float course = float(T) / 2;
    const int courses = size / int(course);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            int row = int(fy / course);
            // Joints of each course at positions that tile: cumulative random widths.
            float joints[8];
            int n = 0;
            float at = HashUnit(row, 0, 9, seed) * float(T);
            while (n < 8) {
                joints[n++] = at;
                at += float(T) * (0.55f + 0.9f * HashUnit(row, n, 10, seed));
            }
            // Scale the joints so they repeat across the picture exactly.
            float span = at - joints[0];
            float lx = 0, bw = 1;
            int block = 0;
            float pos = std::fmod(fx - joints[0] * float(size) / span + float(size) * 4, float(size)) * span / float(size);
            for (int i = 0; i < 8; ++i) {
                float start = joints[i] - joints[0];
                float end = (i + 1 < 8 ? joints[i + 1] : at) - joints[0];
                if (pos >= start && pos < end) {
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
            float chisel = std::sin((fx * 0.9f + fy * 0.4f) * 1.3f + rough * 6) * 0.5f + 0.5f;
            stone = stone * (0.9f + 0.08f * chisel + 0.1f * rough);
            s.albedo.at(x, y) = edge > 0 ? stone : Hex(0x4a4640) * (0.8f + 0.2f * rough);
            s.height.at(x, y) = edge > 0 ? BevelProfile(edge, float(T) * 0.06f) * (0.9f + 0.05f * chisel + 0.06f * rough) : 0.f;
            s.gloss.at(x, y) = 0.1f;
        }
}

void WallCobble(Surface& s, uint32_t seed) {
    const int size = s.albedo.width;
    const int period = 10;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            float warp = TileFbm(u, v, 8, 3, seed + 5) * 0.25f;
            Cells c = Worley2(u * period + warp, v * period - warp, period, seed, 0.8f);
            float edge = (c.f2 - c.f1) * 0.5f;
            float dome = std::sqrt(Clamp01(1 - c.f1 * c.f1 * 1.6f));
            float r = float(c.id & 255) / 255.f;
            Colour stone = Mix(Hex(0x7d7468), Hex(0x9a9182), r);
            stone = Mix(stone, Hex(0x6a7488), float((c.id >> 8) & 255) / 255.f * 0.4f);
            float grain = TileFbm(u, v, 40, 3, seed + 1);
            stone = stone * (0.9f + 0.15f * grain);
            float moss = SmoothStep(0.0f, 0.5f, TileFbm(u, v, 6, 5, seed + 2));
            Colour gap = Mix(Hex(0x3a3a2c), Hex(0x4a6a2a), moss);
            float inStone = SmoothStep(0.03f, 0.07f, edge);
            Colour col = Mix(gap, stone, inStone);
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
    const int rows = 2 * int(std::lround(float(size) / rowH / 2)); // an even number so rows tile
    const float rh = float(size) / float(rows);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float best = 1e9f, second = 1e9f;
            int bi = 0, bj = 0;
            int j0 = int(fy / rh);
            for (int j = j0 - 1; j <= j0 + 1; ++j) {
                float shift = (((j % rows) + rows) % rows & 1) ? hw / 2 : 0;
                int i0 = int((fx - shift) / hw);
                for (int i = i0 - 1; i <= i0 + 1; ++i) {
                    float cx = float(i) * hw + shift + hw / 2, cy = float(j) * rh + rh / 2;
                    // Hexagonal distance with the flats to the sides.
                    float dx = std::fabs(fx - cx), dy = std::fabs(fy - cy);
                    float hexd = std::max(dx, dx * 0.5f + dy * 0.8660254f / (rh / (hw * 0.8660254f)));
                    if (hexd < best) {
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
            int wi = ((bi % across) + across) % across, wj = ((bj % rows) + rows) % rows;
            float r = HashUnit(wi, wj, 0, seed);
            float grain = TileFbm(u, v, 48, 3, seed + 1);
            float cracks = TileFbm(u, v, 12, 4, seed + 2);
            Colour rock = Mix(Hex(0x2b2d33), Hex(0x44454c), r) * (0.9f + 0.2f * grain);
            rock = Mix(rock, Hex(0x5a5850), SmoothStep(0.3f, 0.8f, cracks) * 0.3f);
            float tilt = (HashUnit(wi, wj, 1, seed) - 0.5f) * 0.2f;
            s.albedo.at(x, y) = edge > 0 ? rock : Hex(0x121316);
            s.height.at(x, y) = edge > 0 ? BevelProfile(edge, float(T) * 0.05f) * (0.75f + 0.15f * r) + tilt * (fx / float(size) * 0) : 0.f;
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
            float crack = std::pow(Clamp01((cracks - 0.86f) / 0.14f), 2.f);
            float bubbles = SmoothStep(0.55f, 0.75f, TileFbm(g.u, g.v, 64, 2, seed + 3));
            Colour c = Mix(Hex(0x2a6a9a), Hex(0x8ec8e8), 0.5f + 0.6f * depthCloud);
            c = Mix(c, Hex(0xe8f8ff), crack * 0.8f + bubbles * 0.25f);
            // Frost gathers along the joints.
            c = Mix(c, Hex(0xdff2ff), (1 - SmoothStep(0.f, float(T) * 0.09f, d)) * 0.7f);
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
            float wu = TileFbm(u, v, 4, 3, seed + 7) * 0.35f, wv = TileFbm(u, v, 4, 3, seed + 8) * 0.35f;
            Cells c = Worley2(u * period + wu, v * period + wv, period, seed, 0.95f);
            float edge = c.f2 - c.f1;
            float grain = TileFbm(u, v, 40, 4, seed + 1);
            float crust = TileFbm(u, v, 10, 5, seed + 2);
            float heat = std::exp(-edge / 0.05f);
            float heatNoise = 0.6f + 0.4f * TileFbm(u, v, 8, 3, seed + 3);
            Colour rock = Mix(Hex(0x17110f), Hex(0x3a302c), 0.5f + 0.6f * crust) * (0.85f + 0.25f * grain);
            // Rock near the cracks is scorched red.
            rock = Mix(rock, Hex(0x5a1a08), std::exp(-edge / 0.12f) * 0.6f);
            Gradient glow{{0.f, Colour(0)}, {0.35f, Hex(0x8a1400)}, {0.7f, Hex(0xff5a10)}, {1.f, Hex(0xffd060)}};
            s.albedo.at(x, y) = rock;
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
            float px = std::fmod(fx + shift, float(2 * T));
            float ly = fy - float(row) * float(T);
            float edge = std::min({px, float(2 * T) - px, ly, float(T) - ly}) - float(T) * 0.015f;
            float u = fx / float(size), v = fy / float(size);
            float brushed = TileFbm(u * 0.15f, v * 5.f, 32, 3, seed + 1);
            float wear = TileFbm(u, v, 8, 5, seed + 2);
            // Rivets along the panel's long sides.
            float rivet = 0;
            for (int k = 0; k < 8; ++k) {
                float rx = (float(k) + 0.5f) / 8.f * float(2 * T);
                for (float ry : {float(T) * 0.09f, float(T) * 0.91f}) {
                    float dd = std::hypot(px - rx, ly - ry) / (float(T) * 0.035f);
                    rivet = std::max(rivet, std::sqrt(Clamp01(1 - dd * dd)));
                }
            }
            int panel = int((fx + shift) / float(2 * T));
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
            float swirl = TileFbm(g.u + 0.15f * wu, g.v + 0.15f * wv, 6, 5, seed + 3);
            float vein = std::fabs(TileFbm(g.u + 0.2f * wv, g.v + 0.2f * wu, 8, 4, seed + 4));
            Colour stone = Mix(Hex(0x1d6a4a), Hex(0x4aa47a), 0.5f + 0.7f * swirl);
            stone = Mix(stone, Hex(0xc8f0d8), std::exp(-vein * 30.f) * 0.6f);
            stone = Mix(stone, Hex(0x0c3a28), SmoothStep(0.3f, 0.7f, -swirl) * 0.5f);
            // A lattice of gold: the block's border and a diamond within it.
            float cx = g.lx / float(T) - 0.5f, cy = g.ly / float(T) - 0.5f;
            float diamond = std::fabs(std::fabs(cx) + std::fabs(cy) - 0.36f) * float(T);
            float border = g.edge;
            float line = std::min(border - float(T) * 0.02f, diamond);
            float gold = 1 - SmoothStep(float(T) * 0.018f, float(T) * 0.03f, line);
            Colour goldColour = Mix(Hex(0xb8862a), Hex(0xffe08a), 0.5f + 0.5f * TileFbm(g.u, g.v, 32, 2, seed + 5));
            s.albedo.at(x, y) = Mix(stone, goldColour, gold);
            float raised = 1 - SmoothStep(0.f, float(T) * 0.03f, line);
            s.height.at(x, y) = 0.5f + 0.3f * raised + 0.3f * BevelProfile(border, float(T) * 0.03f) - 0.3f;
            s.gloss.at(x, y) = 0.7f + 0.3f * gold;
        }
}

const std::map<std::string, Style>& FloorStyles() {
    static const std::map<std::string, Style> styles{
        {"marble", FloorMarble}, {"slate", FloorSlate}, {"parquet", FloorParquet},
        {"checker", FloorChecker}, {"metal", FloorMetal}, {"mosaic", FloorMosaic}};
    return styles;
}

const std::map<std::string, Style>& WallStyles() {
    static const std::map<std::string, Style> styles{
        {"brick", WallBrick}, {"ashlar", WallAshlar}, {"cobble", WallCobble}, {"basalt", WallBasalt},
        {"ice", WallIce}, {"lava", WallLava}, {"metal", WallMetal}, {"jade", WallJade}};
    return styles;
}

Lighting ReadLighting(const Recipe& r, Lighting l) {
    l.depth = r.Number("relief", l.depth);
    l.ambient = r.Number("ambient", l.ambient);
    l.specular = r.Number("specular", l.specular);
    l.shininess = r.Number("shininess", l.shininess);
    return l;
}

Image PaintStyled(const Recipe& r, const std::map<std::string, Style>& styles, const Lighting& lighting) {
    auto [w, h] = r.Size(512, 512);
    if (w != h || w % 4 != 0) throw std::runtime_error(r.Origin() + ": tiling pictures are square, a multiple of 4 wide");
    std::string style = r.Text("style");
    auto it = styles.find(style);
    if (it == styles.end()) throw std::runtime_error(r.Origin() + ": unknown style \"" + style + "\"");
    Surface s(w, h);
    it->second(s, uint32_t(r.Integer("seed", 1)));
    return Finish(s, ReadLighting(r, lighting));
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
    l.light = Light(-0.5f, 0.55f, 0.68f);
    return PaintStyled(r, WallStyles(), l);
}

} // namespace

void RegisterCratePainters();
void RegisterBrickPainter();

void RegisterMaterialPainters() {
    RegisterPainter("floor", PaintFloor);
    RegisterPainter("wall", PaintWall);
}

} // namespace pictures
