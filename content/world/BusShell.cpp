/*
 * Turns a ShellPlan into triangles appended to four merged meshes: paint, glass, frames and
 * lining. The builder lays the flat sides first, then the roof and rounded edges, then the lining
 * if the plan asks for it. Flat walls go through one routine that splits a rectangle round its
 * openings, so paint and lining are pierced at the same coordinates. Quads pick their own winding
 * from their normals, which lets mirrored sides share the same code. Bounds are not touched while
 * geometry is added, so finish() belongs after the last append.
 */
#include "content/world/BusShell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace content::world {

using engine::Mesh;

namespace {

struct Rect {
    float a0, a1, y0, y1;
};

// The face minus its openings, as stripes between the openings' top and bottom edges.
std::vector<Rect> cut(Rect face, const std::vector<Opening>& holes) {
    std::vector<float> ys = {face.y0, face.y1};
    for (const Opening& h : holes)
        for (float y : {h.y0, h.y1})
            if (y > face.y0 && y < face.y1) ys.push_back(y);
    std::sort(ys.begin(), ys.end());
    // Windows in a row share their top and bottom heights; without this, the repeats would make
    // bands of zero height.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Rect> out;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        // Band edges lie on opening edges, so the middle height is tested: it is clearly inside or
        // outside each opening.
        float y0 = ys[k], y1 = ys[k + 1], mid = (y0 + y1) / 2;
        std::vector<std::pair<float, float>> gaps;
        for (const Opening& h : holes)
            if (mid > h.y0 && mid < h.y1) gaps.push_back({h.a0, h.a1});
        std::sort(gaps.begin(), gaps.end());
        float a = face.a0;
        for (auto [g0, g1] : gaps) {
            if (g0 > a) out.push_back({a, g0, y0, y1});
            // The max keeps overlapping openings right: after gaps 1..5 and 2..3 the next stripe
            // still starts at 5, not 3.
            a = std::max(a, g1);
        }
        if (a < face.a1) out.push_back({a, face.a1, y0, y1});
    }
    return out;
}

using Place = std::function<glm::vec3(float a, float y)>;

class ShellBuilder {
public:
    ShellBuilder(ShellMeshes& out, const ShellPlan& s) : o_(out), s_(s) {}

    void run() {
        // Flat walls stop one bevel short of the roof and of the vertical corners; bevels() fills
        // those strips, so both must use the same inset. The walls run right down to the bottom,
        // and no painted quad closes the underside.
        float w = s_.halfWidth, b = s_.bevel, wallTop = s_.top - b;
        for (float side : {-1.0f, 1.0f}) {
            Place at = [side, w](float z, float y) { return glm::vec3(side * w, y, z); };
            // Doorways are passed apart from the windows so that they are cut out but get no glass
            // or frame.
            face(at, {side, 0, 0}, {s_.back + b, s_.front - b, s_.bottom, wallTop}, side < 0 ? s_.kerb : s_.off,
                 side < 0 ? s_.doorways : std::vector<Opening>{});
        }
        face([this](float x, float y) { return glm::vec3(x, y, s_.front); }, {0, 0, 1},
             {-w + b, w - b, s_.bottom, wallTop}, s_.front_);
        face([this](float x, float y) { return glm::vec3(x, y, s_.back); }, {0, 0, -1},
             {-w + b, w - b, s_.bottom, wallTop}, s_.rear);
        bevels();
        if (s_.lined) lining();
    }

private:
    // Maps position to paint, with v growing downwards from the roof. With the plan's defaults, z
    // = 0 gives u = 0.5 and y = 0.3 gives v = 1. Since x is ignored, both flanks show the same
    // picture, mirrored, and a flat end takes its colour from a single u.
    glm::vec2 paintUv(glm::vec3 p) const {
        return {(p.z - s_.paintBack) / s_.paintLength, (s_.paintTop - p.y) / s_.paintHeight};
    }

    void paintQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        Mesh& m = *o_.body;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        addQuad(m, a, b, c, d, n);
        // Replaces the corner uvs addQuad has just written, from the first new vertex on; base
        // must therefore be read before that call.
        for (std::size_t k = base; k < m.vertices.size(); ++k) m.vertices[k].uv = paintUv(m.vertices[k].position);
    }

    void face(const Place& at, glm::vec3 n, Rect r, const std::vector<Opening>& holes,
              const std::vector<Opening>& open = {}) {
        std::vector<Opening> all = holes;
        all.insert(all.end(), open.begin(), open.end());
        for (const Rect& q : cut(r, all)) paintQuad(at(q.a0, q.y0), at(q.a1, q.y0), at(q.a1, q.y1), at(q.a0, q.y1), n);
        // Glass sits 0.04 behind the paint and the frame 0.015 in front of it. The frame overlaps
        // the paint round the hole, so at equal depth the two would flicker.
        constexpr float kFrame = 0.06f, kProud = 0.015f, kSunk = 0.04f;
        for (const Opening& h : holes) {
            auto out = [&](float a, float y, float by) { return at(a, y) + n * by; };
            addQuad(*o_.glass, out(h.a0, h.y0, -kSunk), out(h.a1, h.y0, -kSunk), out(h.a1, h.y1, -kSunk),
                    out(h.a0, h.y1, -kSunk), n);
            // The lower and upper strips run 0.06 past the opening at both ends to fill the
            // frame's corners; the upright ones span just the opening's height, so no strips
            // overlap.
            const Rect strips[] = {{h.a0 - kFrame, h.a1 + kFrame, h.y0 - kFrame, h.y0},
                                   {h.a0 - kFrame, h.a1 + kFrame, h.y1, h.y1 + kFrame},
                                   {h.a0 - kFrame, h.a0, h.y0, h.y1},
                                   {h.a1, h.a1 + kFrame, h.y0, h.y1}};
            for (const Rect& f : strips)
                addQuad(*o_.frames, out(f.a0, f.y0, kProud), out(f.a1, f.y0, kProud), out(f.a1, f.y1, kProud),
                        out(f.a0, f.y1, kProud), n);
        }
    }

    // Rounded edges and corners, smooth-shaded, so the corners catch the light as the bus turns.
    void bevels() {
        float w = s_.halfWidth, b = s_.bevel, t = s_.top;
        float wi = w - b, zi0 = s_.back + b, zi1 = s_.front - b, yc = t - b;
        paintQuad({-wi, t, zi0}, {wi, t, zi0}, {wi, t, zi1}, {-wi, t, zi1}, {0, 1, 0});
        constexpr int kSteps = 3;
        // A quarter turn in radians split into steps, 30 degrees each. Angle 0 points straight out
        // from the wall and the last step ends pointing up, so the curve meets the wall top and
        // the flat roof.
        const float quarter = 1.5707963f / kSteps;
        for (int k = 0; k < kSteps; ++k) {
            float a0 = quarter * float(k), a1 = a0 + quarter;
            glm::vec2 r0{std::cos(a0), std::sin(a0)}, r1{std::cos(a1), std::sin(a1)};
            for (float sx : {-1.0f, 1.0f}) {
                // Along the flank's roof edge.
                glm::vec3 n0{sx * r0.x, r0.y, 0}, n1{sx * r1.x, r1.y, 0};
                auto edge = [&](glm::vec3 n, float z) { return glm::vec3(sx * wi, yc, z) + b * n; };
                smoothQuad({edge(n0, zi0), edge(n0, zi1), edge(n1, zi1), edge(n1, zi0)}, {n0, n0, n1, n1});
            }
            for (float sz : {-1.0f, 1.0f}) {
                float zi = sz > 0 ? zi1 : zi0;
                glm::vec3 n0{0, r0.y, sz * r0.x}, n1{0, r1.y, sz * r1.x};
                auto edge = [&](glm::vec3 n, float x) { return glm::vec3(x, yc, zi) + b * n; };
                smoothQuad({edge(n0, -wi), edge(n0, wi), edge(n1, wi), edge(n1, -wi)}, {n0, n0, n1, n1});
                // The same angle slice is reused round the vertical, and the step count is handed
                // on so that the dome's rows line up with the roof edge strips beside it.
                for (float sx : {-1.0f, 1.0f}) corner(sx, sz, a0, a1, kSteps);
            }
        }
    }

    // One slice (a0..a1 round the vertical) of a corner: the upright and the dome cap over it.
    void corner(float sx, float sz, float a0, float a1, int steps) {
        float b = s_.bevel, wi = s_.halfWidth - b, yc = s_.top - b;
        float zi = sz > 0 ? s_.front - b : s_.back + b;
        auto dir = [&](float a, float up) {
            return glm::vec3(sx * std::cos(up) * std::cos(a), std::sin(up), sz * std::cos(up) * std::sin(a));
        };
        glm::vec3 c{sx * wi, yc, zi};
        glm::vec3 n0 = dir(a0, 0), n1 = dir(a1, 0);
        // Offset from the dome's centre down to the sill: with top 3, bevel 0.12 and bottom 0.3 it
        // is -2.58.
        glm::vec3 low{0, s_.bottom - yc, 0};
        smoothQuad({c + low + b * n0, c + low + b * n1, c + b * n1, c + b * n0}, {n0, n1, n1, n0});
        const float quarter = 1.5707963f / float(steps);
        for (int k = 0; k < steps; ++k) {
            float u0 = quarter * float(k), u1 = u0 + quarter;
            // In the last row the two upper points meet at the top of the dome, so that quad
            // shrinks to a triangle.
            glm::vec3 d[4] = {dir(a0, u0), dir(a1, u0), dir(a1, u1), dir(a0, u1)};
            smoothQuad({c + b * d[0], c + b * d[1], c + b * d[2], c + b * d[3]}, {d[0], d[1], d[2], d[3]});
        }
    }

    // A painted quad whose corners keep their own normals; wound to face the way they point.
    void smoothQuad(std::array<glm::vec3, 4> p, std::array<glm::vec3, 4> n) {
        Mesh& m = *o_.body;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (int k = 0; k < 4; ++k) m.vertices.push_back({p[k], n[k], paintUv(p[k])});
        glm::vec3 mean = n[0] + n[1] + n[2] + n[3];
        // Sums both triangles' normals, so a quad with one collapsed triangle still gives a usable
        // direction. Mirroring by sx or sz reverses the corner order, hence the flip.
        glm::vec3 across = glm::cross(p[1] - p[0], p[2] - p[0]) + glm::cross(p[2] - p[0], p[3] - p[0]);
        bool flip = glm::dot(across, mean) < 0.0f;
        const std::uint32_t order[] = {0, 1, 2, 0, 2, 3}, flipped[] = {0, 2, 1, 0, 3, 2};
        for (std::uint32_t i : flip ? flipped : order) m.indices.push_back(base + i);
    }

    // The inside faces, facing inwards, so the far wall and the ceiling show through the glass.
    void lining() {
        // The lining has square corners that must stay inside the rounded ones. With bevel 0.12
        // they lie 0.05 from the dome's centre on each axis, about 0.087 away, within the radius;
        // a bevel of 0.2 would give about 0.225 and poke through.
        const float in = 0.07f, w = s_.halfWidth - in, floorY = s_.bottom + 0.3f, ceil = s_.top - in;
        const float z0 = s_.back + in, z1 = s_.front - in;
        Mesh& m = *o_.lining;
        auto wall = [&](const Place& at, glm::vec3 n, Rect r, const std::vector<Opening>& holes) {
            for (const Rect& q : cut(r, holes))
                addQuad(m, at(q.a0, q.y0), at(q.a1, q.y0), at(q.a1, q.y1), at(q.a0, q.y1), n);
        };
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Opening> holes = side < 0 ? s_.kerb : s_.off;
            if (side < 0) holes.insert(holes.end(), s_.doorways.begin(), s_.doorways.end());
            wall([side, w](float z, float y) { return glm::vec3(side * w, y, z); }, {-side, 0, 0},
                 {z0, z1, floorY, ceil}, holes);
        }
        wall([z1](float x, float y) { return glm::vec3(x, y, z1); }, {0, 0, -1}, {-w, w, floorY, ceil}, s_.front_);
        wall([z0](float x, float y) { return glm::vec3(x, y, z0); }, {0, 0, 1}, {-w, w, floorY, ceil}, s_.rear);
        addQuad(m, {-w, floorY, z0}, {w, floorY, z0}, {w, floorY, z1}, {-w, floorY, z1}, {0, 1, 0});
        addQuad(m, {-w, ceil, z0}, {w, ceil, z0}, {w, ceil, z1}, {-w, ceil, z1}, {0, -1, 0});
    }

    // Held by reference, so both must outlive the builder; addShell uses it as a temporary within
    // one call.
    ShellMeshes& o_;
    const ShellPlan& s_;
};

}  // namespace

// Corners must go round the quad's edge, as the triangles share the a-c diagonal. a takes uvA and
// c takes uvC, with b and d mixing the two.
void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec2 uvA, glm::vec2 uvC) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, uvA});
    m.vertices.push_back({b, n, {uvC.x, uvA.y}});
    m.vertices.push_back({c, n, uvC});
    m.vertices.push_back({d, n, {uvA.x, uvC.y}});
    // Counter-clockwise seen from the side the normal points to.
    bool flip = glm::dot(glm::cross(b - a, c - a), n) < 0.0f;
    const std::uint32_t order[] = {0, 1, 2, 0, 2, 3}, flipped[] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : flip ? flipped : order) m.indices.push_back(base + i);
}

void addBlock(Mesh& m, glm::vec3 size, glm::vec3 c, float yaw) {
    glm::vec3 h = size * 0.5f;
    float cs = std::cos(yaw), sn = std::sin(yaw);
    // Positive yaw swings +Z towards +X: at 90 degrees (0, 0, 1) becomes (1, 0, 0). Points turn
    // about the block's own centre before being moved; normals are turned but not moved.
    auto turn = [&](glm::vec3 p) { return glm::vec3(cs * p.x + sn * p.z, p.y, -sn * p.x + cs * p.z); };
    auto put = [&](glm::vec3 p) { return c + turn(p); };
    for (int axis = 0; axis < 3; ++axis)
        for (float sgn : {-1.0f, 1.0f}) {
            glm::vec3 n{0.0f};
            n[axis] = sgn;
            // The other two axes in cyclic order, for example z and x when the face looks along y.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corners[4];
            const float su[] = {-1, 1, 1, -1}, sv[] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p{0.0f};
                p[axis] = sgn * h[axis];
                p[u] = su[k] * h[u];
                p[v] = sv[k] * h[v];
                corners[k] = put(p);
            }
            addQuad(m, corners[0], corners[1], corners[2], corners[3], turn(n));
        }
}

void ShellMeshes::finish() {
    for (auto* m : {&body, &glass, &frames, &lining}) (*m)->computeBounds();
}

// Appends, so several plans, such as a body and a bonnet, can build up in the same meshes.
void addShell(ShellMeshes& out, const ShellPlan& plan) { ShellBuilder(out, plan).run(); }

}  // namespace content::world
