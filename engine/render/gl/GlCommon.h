// Small GL helpers shared by the scene and UI passes: programs, buffers, textures.
#pragma once
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Render.h"

namespace engine::gl {

// A linked shader program that owns its GL name. Compiled with the version line the context
// needs ("330 core" or "300 es"); the sources use only what both have. On failure it is empty
// (false) and the log says why. Samplers are tied to their texture units once, at link time.
// Nothing asks the driver how the build went until the program is first used or asked about:
// a status query waits for the compiler, which meanwhile works beside us (in a browser, in
// another process).
class Program {
public:
    struct Sampler {
        const char* name;
        int unit;
    };
    Program() = default;
    Program(const char* name, const char* vertexSrc, const char* fragmentSrc,
            std::initializer_list<Sampler> samplers = {});
    ~Program();
    Program(Program&& o) noexcept;
    Program& operator=(Program&& o) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    explicit operator bool() const { return id() != 0; }
    GLuint id() const {
        if (pending_) finish();
        return id_;
    }
    void use() const { glUseProgram(id()); }
    // -1 (which GL ignores) for a name the program does not use, or when it failed to build.
    GLint uniform(const char* name) const { return id() ? glGetUniformLocation(id_, name) : -1; }

private:
    struct Pending {
        const char* name;
        GLuint vs, fs;
        std::vector<Sampler> samplers;
    };
    void finish() const;
    mutable GLuint id_ = 0;
    mutable std::unique_ptr<Pending> pending_;  // shaders, name and samplers until the first check
};

// True for the current context when it rasterises on the CPU (see isSoftwareRenderer).
bool softwareRenderer();

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
};
// Uploads position/normal/uv at attribute locations 0/1/2.
void uploadMesh(GpuMesh& g, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
void destroyMesh(GpuMesh& g);

struct GpuTexture {
    GLuint tex = 0;
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
};

// GPU copies of meshes and textures by id. Entries unused for a while are dropped, so assets
// made and thrown away (a rebuilt level) do not pile up on the GPU.
class GpuCache {
public:
    ~GpuCache();
    GpuMesh* mesh(const Mesh& m, std::uint64_t frame);
    GLuint texture(const Texture& t, std::uint64_t frame);
    // 1x1 white with the same sampling as every other texture: bound where a material has no
    // texture, so one compiled shader serves both (a software rasteriser compiles per state).
    GLuint white();
    void evict(std::uint64_t frame, std::uint64_t unusedFrames);
    void clear();

private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    Texture whiteTexture_;
    GLuint white_ = 0;
};

}  // namespace engine::gl
