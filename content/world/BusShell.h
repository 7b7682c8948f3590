// The shell of a bus body: a bevelled block with real openings for its windows, the glass and
// rubber frames that fill them, and the inside lining seen through them.
#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Render.h"

namespace content::world {

// An opening in a flat face, in that face's own coordinates (z and y on the sides, x and y on the ends).
struct Opening {
    float a0, a1, y0, y1;
};

struct ShellPlan {
    float halfWidth = 1.0f;
    float bottom = 0.3f, top = 3.0f;   // y
    float back = -5.0f, front = 5.0f;  // z
    float bevel = 0.12f;
    std::vector<Opening> kerb, off;  // glazed openings in the -X (door) flank and the +X flank
    std::vector<Opening> doorways;   // unglazed, in the kerb flank: the doors cover them when shut
    std::vector<Opening> front_, rear;
    // The paint's u runs the whole bus and v from its roof to the sills, whatever part this block is.
    float paintBack = -5.0f, paintLength = 10.0f, paintTop = 3.0f, paintHeight = 2.7f;
    bool lined = true;  // false for a solid part such as a bonnet
};

struct ShellMeshes {
    std::shared_ptr<engine::Mesh> body = std::make_shared<engine::Mesh>();
    std::shared_ptr<engine::Mesh> glass = std::make_shared<engine::Mesh>();
    std::shared_ptr<engine::Mesh> frames = std::make_shared<engine::Mesh>();
    std::shared_ptr<engine::Mesh> lining = std::make_shared<engine::Mesh>();
    void finish();  // bounds on every mesh
};

void addShell(ShellMeshes& out, const ShellPlan& plan);

// One flat quad; the winding is put right for `normal` whatever order the corners come in.
void addQuad(engine::Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal,
             glm::vec2 uvA = {0, 0}, glm::vec2 uvC = {1, 1});
// A box appended to a merged mesh, centred at `c`, turned by `yaw` about Y.
void addBlock(engine::Mesh& m, glm::vec3 size, glm::vec3 c, float yaw = 0.0f);

}  // namespace content::world
