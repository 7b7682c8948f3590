/*
 * Builds simple shapes as indexed triangle lists, and plain materials to go with them. Each shape
 * function allocates a mesh, appends vertices and then indices into them, and ends in finish,
 * which names the mesh and computes its bounds once the vertices are complete. Flat faces get
 * corners of their own so that edges stay sharp, while curved walls share smooth normals between
 * neighbours. Triangles run counter-clockwise seen from the side their normal points to.
 */
#include "content/assets/Meshes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace content {

using engine::Mesh;
using engine::Vertex;

namespace {
constexpr float kPi = 3.14159265358979f;

// Corners are expected counter-clockwise as seen from the side n points to; the face is split
// along its a-c diagonal. UVs run from (0,0) at a to uv at c, so {3, 1} spans three texture widths
// from a to b.
void quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec2 uv) {
    // Taken before the pushes, so that indices land on this quad's own corners: the second face of
    // a box gets base 4 and indices 4,5,6 and 4,6,7.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {uv.x, 0}});
    m.vertices.push_back({c, n, {uv.x, uv.y}});
    m.vertices.push_back({d, n, {0, uv.y}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->computeBounds();
    return m;
}
}  // namespace

// Six separate quads, 24 vertices and 36 indices: a corner shared by three faces could carry just
// one normal. Each side face starts at its lower left corner seen from outside, so v grows upward
// on all four.
std::shared_ptr<Mesh> box(glm::vec3 s, glm::vec2 uv) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 h = s * 0.5f;
    // Counter-clockwise seen from outside.
    quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1}, uv);
    quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1}, uv);
    quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0}, uv);
    quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0}, uv);
    quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0}, uv);
    quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0}, uv);
    return finish(m, "box");
}

// u grows toward +X and v toward -Z.
std::shared_ptr<Mesh> plane(glm::vec2 s, glm::vec2 uv) {
    auto m = std::make_shared<Mesh>();
    glm::vec2 h = s * 0.5f;
    quad(*m, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {-h.x, 0, -h.y}, {0, 1, 0}, uv);
    return finish(m, "plane");
}

std::shared_ptr<Mesh> panel(glm::vec2 s, glm::vec2 uv) {
    auto m = std::make_shared<Mesh>();
    glm::vec2 h = s * 0.5f;
    quad(*m, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}, {0, 0, 1}, uv);
    // Corners start at the top left, so the winding is turned to stay counter-clockwise in front.
    std::swap(m->indices[1], m->indices[2]);
    // Both triangles need the swap, which turns 0,1,2 and 0,2,3 into 0,2,1 and 0,3,2. The fixed
    // positions hold because this mesh has a single quad.
    std::swap(m->indices[4], m->indices[5]);
    return finish(m, "panel");
}

std::shared_ptr<Mesh> cylinder(float r, float height, int seg) {
    auto m = std::make_shared<Mesh>();
    float h = height * 0.5f;
    // Runs to seg inclusive: the last pair repeats the first position but has u = 1. Reusing the
    // first pair would squeeze the whole texture backwards into the last segment.
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * i / seg;
        glm::vec3 n{std::cos(a), 0, std::sin(a)};
        m->vertices.push_back({n * r + glm::vec3(0, -h, 0), n, {float(i) / seg, 0}});
        m->vertices.push_back({n * r + glm::vec3(0, h, 0), n, {float(i) / seg, 1}});
    }
    for (int i = 0; i < seg; ++i) {
        // Vertices alternate bottom and top, so segment i uses 2i to 2i+3: a and b are its bottom
        // and top, c and d the next pair.
        std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        for (auto k : {a, b, c, c, b, d}) m->indices.push_back(k);
    }
    // The caps repeat the rim vertices because they need straight up or down normals, where the
    // wall's point sideways. Their UVs cut a circle out of the middle of the texture.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? h : -h;
        glm::vec3 n{0, cap ? 1.f : -1.f, 0};
        auto centre = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * i / seg;
            m->vertices.push_back(
                {{std::cos(a) * r, y, std::sin(a) * r}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int i = 0; i < seg; ++i) {
            std::uint32_t p = centre + 1 + i, q = p + 1;
            // Growing angles turn from +X toward +Z, which is clockwise seen from above, so the
            // top fan takes its rim points in reverse.
            if (cap) {
                for (auto k : {centre, q, p}) m->indices.push_back(k);
            } else {
                for (auto k : {centre, p, q}) m->indices.push_back(k);
            }
        }
    }
    return finish(m, "cylinder");
}

std::shared_ptr<Mesh> sphere(float r, int rings, int seg) {
    auto m = std::make_shared<Mesh>();
    // Rows go from the +Y pole down to the -Y pole. A pole is a full row of seg + 1 vertices at
    // one point, which keeps the grid indexing uniform at the price of some zero-area triangles
    // there.
    for (int y = 0; y <= rings; ++y) {
        float v = float(y) / rings, phi = v * kPi;
        for (int x = 0; x <= seg; ++x) {
            float u = float(x) / seg, th = u * 2 * kPi;
            glm::vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m->vertices.push_back({n * r, n, {u, v}});
        }
    }
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < seg; ++x) {
            // a is a grid point and b the one directly below it; a row is seg + 1 long because of
            // the doubled seam column.
            std::uint32_t a = y * (seg + 1) + x, b = a + seg + 1;
            for (auto k : {a, a + 1, b, b, a + 1, b + 1}) m->indices.push_back(k);
        }
    return finish(m, "sphere");
}

std::shared_ptr<Mesh> capsule(float r, float height, int seg) {
    auto m = std::make_shared<Mesh>();
    // height includes both round ends. Radius 0.5 and height 2 give half = 0.5, so a straight part
    // of length 1; a height under 2r clamps to 0 and leaves a sphere of radius r.
    float half = std::max(0.0f, height * 0.5f - r);
    int rings = 8;
    for (int y = 0; y <= rings * 2 + 1; ++y) {
        bool top = y <= rings;
        // The equator is emitted twice: rows 8 and 9 both get yy = 8, the first raised by half and
        // the second lowered by it. The band between them is the straight wall.
        int yy = top ? y : y - 1;
        float phi = float(yy) / (rings * 2) * kPi;
        float off = top ? half : -half;
        for (int x = 0; x <= seg; ++x) {
            float th = float(x) / seg * 2 * kPi;
            glm::vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            // v counts rows, not distance, so the straight wall takes 1/17 of the texture however
            // long it is.
            m->vertices.push_back({n * r + glm::vec3(0, off, 0), n, {float(x) / seg, float(y) / (rings * 2 + 1)}});
        }
    }
    for (int y = 0; y < rings * 2 + 1; ++y)
        for (int x = 0; x < seg; ++x) {
            std::uint32_t a = y * (seg + 1) + x, b = a + seg + 1;
            for (auto k : {a, a + 1, b, b, a + 1, b + 1}) m->indices.push_back(k);
        }
    return finish(m, "capsule");
}

// height is the level the ring lies at, not a thickness. It has an upper face alone, with u
// running round it and v from the inner to the outer edge.
std::shared_ptr<Mesh> ring(float inner, float outer, float height, int seg) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * i / seg;
        glm::vec3 d{std::cos(a), 0, std::sin(a)};
        m->vertices.push_back({d * inner + glm::vec3(0, height, 0), {0, 1, 0}, {float(i) / seg, 0}});
        m->vertices.push_back({d * outer + glm::vec3(0, height, 0), {0, 1, 0}, {float(i) / seg, 1}});
    }
    for (int i = 0; i < seg; ++i) {
        std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        for (auto k : {a, c, b, b, c, d}) m->indices.push_back(k);
    }
    return finish(m, "ring");
}

// The tail's middle sits on the origin and the tip at z = len. The UVs divide by len and w, so
// neither may be zero.
std::shared_ptr<Mesh> arrow(float len, float w) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 n{0, 1, 0};
    // With len 2 the shaft ends at 1.1 and the head takes the other 0.9; the shaft is half as wide
    // as the head.
    float shaft = len * 0.55f;
    std::vector<glm::vec3> p = {
        {-w * 0.25f, 0, 0},   {w * 0.25f, 0, 0}, {w * 0.25f, 0, shaft}, {-w * 0.25f, 0, shaft}, {-w * 0.5f, 0, shaft},
        {w * 0.5f, 0, shaft}, {0, 0, len}};
    for (auto& v : p) m->vertices.push_back({v, n, {v.x / w + 0.5f, v.z / len}});
    for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u, 4u, 6u, 5u}) m->indices.push_back(k);
    return finish(m, "arrow");
}

// h.y is the full height, unlike the halved x and z, since the prism stands on y = 0. It gets two
// gable ends and two slopes, but no underside.
std::shared_ptr<Mesh> wedge(glm::vec3 s) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 h{s.x * 0.5f, s.y, s.z * 0.5f};
    // Wound from the face's normal, so every face is outward whatever order the corners come in.
    auto face = [&](std::initializer_list<glm::vec3> ps, glm::vec3 n) {
        std::vector<glm::vec3> p(ps);
        // p[0] stays in place and the rest turn round, which flips the winding while the fan below
        // still starts from the same corner.
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) < 0) std::reverse(p.begin() + 1, p.end());
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            m->vertices.push_back({p[i], n, {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f}});
        for (std::uint32_t i = 1; i + 1 < p.size(); ++i)
            for (std::uint32_t k : {0u, i, i + 1}) m->indices.push_back(base + k);
    };
    for (float x : {-h.x, h.x}) face({{x, 0, -h.z}, {x, 0, h.z}, {x, h.y, 0}}, {x > 0 ? 1.0f : -1.0f, 0, 0});
    // A slope's normal swaps its rise and run: for size {4, 3, 8} the run is 4 and the rise 3,
    // giving (0, 0.8, 0.6) on the +Z side.
    for (float z : {-h.z, h.z})
        face({{-h.x, 0, z}, {h.x, 0, z}, {h.x, h.y, 0}, {-h.x, h.y, 0}},
             glm::normalize(glm::vec3(0, h.z, z > 0 ? h.y : -h.y)));
    return finish(m, "wedge");
}

std::shared_ptr<engine::Material> material(glm::vec4 color, std::shared_ptr<engine::Texture> tex) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->mainTexture = std::move(tex);
    return m;
}

std::shared_ptr<engine::Material> unlit(glm::vec4 color) {
    auto m = material(color);
    m->unlit = true;
    return m;
}

}  // namespace content
