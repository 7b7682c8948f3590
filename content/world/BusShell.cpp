#include "content/world/BusShell.h"

#include <algorithm>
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
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Rect> out;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        float y0 = ys[k], y1 = ys[k + 1], mid = (y0 + y1) / 2;
        std::vector<std::pair<float, float>> gaps;
        for (const Opening& h : holes)
            if (mid > h.y0 && mid < h.y1) gaps.push_back({h.a0, h.a1});
        std::sort(gaps.begin(), gaps.end());
        float a = face.a0;
        for (auto [g0, g1] : gaps) {
            if (g0 > a) out.push_back({a, g0, y0, y1});
            a = std::max(a, g1);
        }
        if (a < face.a1) out.push_back({a, face.a1, y0, y1});
    }
    return out;
}

using Place = std::function<glm::vec3(float a, float y)>;

class ShellBuilder {
public:
    ShellBuilder(ShellMeshes& out, const ShellSpec& s) : o_(out), s_(s) {}

    void run() {
        float w = s_.halfWidth, b = s_.bevel, wallTop = s_.top - b;
        for (float side : {-1.0f, 1.0f}) {
            Place at = [side, w](float z, float y) { return glm::vec3(side * w, y, z); };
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
    glm::vec2 paintUv(glm::vec3 p) const {
        return {(p.z - s_.paintBack) / s_.paintLength, (s_.paintTop - p.y) / s_.paintHeight};
    }

    void paintQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        Mesh& m = *o_.body;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        addQuad(m, a, b, c, d, n);
        for (std::size_t k = base; k < m.vertices.size(); ++k) m.vertices[k].uv = paintUv(m.vertices[k].position);
    }

    void face(const Place& at, glm::vec3 n, Rect r, const std::vector<Opening>& holes,
              const std::vector<Opening>& open = {}) {
        std::vector<Opening> all = holes;
        all.insert(all.end(), open.begin(), open.end());
        for (const Rect& q : cut(r, all)) paintQuad(at(q.a0, q.y0), at(q.a1, q.y0), at(q.a1, q.y1), at(q.a0, q.y1), n);
        constexpr float kFrame = 0.06f, kProud = 0.015f, kSunk = 0.04f;
        for (const Opening& h : holes) {
            auto out = [&](float a, float y, float by) { return at(a, y) + n * by; };
            addQuad(*o_.glass, out(h.a0, h.y0, -kSunk), out(h.a1, h.y0, -kSunk), out(h.a1, h.y1, -kSunk),
                    out(h.a0, h.y1, -kSunk), n);
            const Rect strips[] = {{h.a0 - kFrame, h.a1 + kFrame, h.y0 - kFrame, h.y0},
                                   {h.a0 - kFrame, h.a1 + kFrame, h.y1, h.y1 + kFrame},
                                   {h.a0 - kFrame, h.a0, h.y0, h.y1},
                                   {h.a1, h.a1 + kFrame, h.y0, h.y1}};
            for (const Rect& f : strips)
                addQuad(*o_.frames, out(f.a0, f.y0, kProud), out(f.a1, f.y0, kProud), out(f.a1, f.y1, kProud),
                        out(f.a0, f.y1, kProud), n);
        }
    }

    void bevels() {
        float w = s_.halfWidth, b = s_.bevel, t = s_.top, z0 = s_.back, z1 = s_.front, y0 = s_.bottom;
        float wi = w - b, zi0 = z0 + b, zi1 = z1 - b;
        const float d = std::sqrt(0.5f);
        paintQuad({-wi, t, zi0}, {wi, t, zi0}, {wi, t, zi1}, {-wi, t, zi1}, {0, 1, 0});
        for (float sx : {-1.0f, 1.0f}) {
            paintQuad({sx * wi, t, zi0}, {sx * wi, t, zi1}, {sx * w, t - b, zi1}, {sx * w, t - b, zi0}, {sx * d, d, 0});
            for (float sz : {-1.0f, 1.0f}) {
                float ze = sz > 0 ? z1 : z0, zi = sz > 0 ? zi1 : zi0;
                glm::vec3 corner = glm::normalize(glm::vec3(sx, 0, sz));
                paintQuad({sx * w, y0, zi}, {sx * wi, y0, ze}, {sx * wi, t - b, ze}, {sx * w, t - b, zi}, corner);
                glm::vec3 p0{sx * wi, t, zi}, p1{sx * w, t - b, zi}, p2{sx * wi, t - b, ze};
                paintQuad(p0, p1, p2, p2, glm::normalize(glm::vec3(sx, 1, sz)));
            }
        }
        for (float sz : {-1.0f, 1.0f}) {
            float ze = sz > 0 ? z1 : z0, zi = sz > 0 ? zi1 : zi0;
            paintQuad({-wi, t, zi}, {wi, t, zi}, {wi, t - b, ze}, {-wi, t - b, ze}, {0, d, sz * d});
        }
    }

    // The inside faces, facing inwards, so the far wall and the ceiling show through the glass.
    void lining() {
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

    ShellMeshes& o_;
    const ShellSpec& s_;
};

}  // namespace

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
    auto turn = [&](glm::vec3 p) { return glm::vec3(cs * p.x + sn * p.z, p.y, -sn * p.x + cs * p.z); };
    auto put = [&](glm::vec3 p) { return c + turn(p); };
    for (int axis = 0; axis < 3; ++axis)
        for (float sgn : {-1.0f, 1.0f}) {
            glm::vec3 n{0.0f};
            n[axis] = sgn;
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

void addShell(ShellMeshes& out, const ShellSpec& spec) { ShellBuilder(out, spec).run(); }

}  // namespace content::world
