/*
 * Builds shader programs without waiting for the driver, and keeps GPU copies of meshes and
 * textures. A program's constructor only issues compile and link calls; the first call that needs
 * its id runs finish(), which reads the link status, logs a failure and sets the sampler units.
 * The cache looks entries up by asset id, uploads again when the version differs and stamps each
 * use with the frame number, which evict() later compares. The GL names in cache entries are plain
 * integers with no destructor, so they must be deleted before an entry is erased. A GL context
 * must be current throughout, destructors included.
 */
#include "engine/render/gl/GlCommon.h"

#include "engine/render/RenderQuality.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdio>
#include <vector>

namespace engine::gl {

namespace {
GLuint compile(GLenum type, const char* src) {
    // Where the driver offers it, asking turns it on: a browser then builds programs on threads
    // of its own.
    static const bool parallel = epoxy_has_gl_extension("GL_KHR_parallel_shader_compile");
    (void)parallel;
    // GLSL wants the version line ahead of any other code, so the sources carry none of their own.
    // ES also gives fragment shaders no default float precision, hence the extra lines.
    const char* header = epoxy_is_desktop_gl() ? "#version 330 core\n"
                                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    const char* parts[] = {header, src};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    return s;
}

// Said only once linking failed: each stage's own log names the line at fault.
void logShader(GLuint s, const char* name, const char* stage) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return;
    char info[2048];
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    log::error("{} {} shader: {}", name, stage, info);
}
}  // namespace

// The answer is worked out on the first call and kept for the life of the process, so that call
// needs a current context.
bool softwareRenderer() {
    static const bool soft = [] {
        const GLubyte* r = glGetString(GL_RENDERER);
        return isSoftwareRenderer(r ? reinterpret_cast<const char*>(r) : "");
    }();
    return soft;
}

// GL copies the sources, so they may be temporaries. The name is kept as a bare pointer and must
// live until finish() has run.
Program::Program(const char* name, const char* vs, const char* fs, std::initializer_list<Sampler> samplers)
    : pending_(std::make_unique<Pending>(
          Pending{name, compile(GL_VERTEX_SHADER, vs), compile(GL_FRAGMENT_SHADER, fs), samplers})) {
    id_ = glCreateProgram();
    glAttachShader(id_, pending_->vs);
    glAttachShader(id_, pending_->fs);
    glLinkProgram(id_);
}

void Program::finish() const {
    // Taking pending_ out first makes this run once: later id() calls find it empty and return id_
    // directly.
    std::unique_ptr<Pending> p = std::move(pending_);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        logShader(p->vs, p->name, "vertex");
        logShader(p->fs, p->name, "fragment");
        char info[2048];
        glGetProgramInfoLog(id_, sizeof info, nullptr, info);
        log::error("{} program: {}", p->name, info);
        glDeleteProgram(id_);
        id_ = 0;
    }
    // The linked program keeps its own executable, so the shaders can go whether or not the link
    // worked.
    glDeleteShader(p->vs);
    glDeleteShader(p->fs);
    if (!id_ || p->samplers.empty()) return;
    // glUniform1i writes to the program in use, so this one is bound and stays bound. Even a
    // uniform() or bool query can therefore change the current program the first time.
    glUseProgram(id_);
    for (const Sampler& s : p->samplers) glUniform1i(glGetUniformLocation(id_, s.name), s.unit);
}

Program::Program(Program&& o) noexcept : id_(std::exchange(o.id_, 0)), pending_(std::move(o.pending_)) {}

Program::~Program() {
    if (pending_) {
        glDeleteShader(pending_->vs);
        glDeleteShader(pending_->fs);
    }
    if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& o) noexcept {
    if (this != &o) {
        // The old program moves into a local that deletes it at the end of this block. Without the
        // self check, assigning a program to itself would destroy it.
        Program gone(std::move(*this));
        id_ = std::exchange(o.id_, 0);
        pending_ = std::move(o.pending_);
    }
    return *this;
}

void uploadMesh(GpuMesh& g, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
    // A later upload refills the same names, so a changed mesh keeps its VAO and buffers.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Bound before the index buffer, because a VAO records the element buffer binding as well as
    // the attributes.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
}

void destroyMesh(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Zeroed names make a second destroy harmless and let uploadMesh start afresh.
    g = {};
}

GpuCache::~GpuCache() { clear(); }

// Returns null for a mesh without vertices or indices. The pointer survives later insertions into
// the map, but not the entry's removal by evict() or clear().
GpuMesh* GpuCache::mesh(const Mesh& m, std::uint64_t frame) {
    if (m.vertices.empty() || m.indices.empty()) return nullptr;
    GpuMesh& g = meshes_[m.id];
    // A new entry has version 0, which may equal the mesh's own, so a missing VAO also forces the
    // upload.
    if (g.version != m.version || !g.vao) {
        uploadMesh(g, m.vertices, m.indices);
        g.version = m.version;
    }
    g.lastUsed = frame;
    return &g;
}

GLuint GpuCache::texture(const Texture& t, std::uint64_t frame) {
    t.painted();
    // Four bytes a pixel: a 2x2 texture needs 16, and with fewer the result is 0, which
    // setMaterial replaces with white().
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < std::size_t(t.width) * t.height * 4) return 0;
    GpuTexture& g = textures_[t.id];
    if (!g.tex || g.version != t.version) {
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
        GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (t.smooth) {
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Road markings seen at a grazing angle stay sharp with some anisotropy; a software
            // rasteriser pays several times the fill cost for it, so it goes without.
            if (!softwareRenderer() && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
        } else {
            // No mipmaps are made here, and GL's default minifying filter needs them: left unset,
            // the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        g.version = t.version;
    }
    g.lastUsed = frame;
    return g.tex;
}

GLuint GpuCache::white() {
    if (!white_) {
        whiteTexture_.width = whiteTexture_.height = 1;
        whiteTexture_.rgba = {255, 255, 255, 255};
        white_ = texture(whiteTexture_, 0);
        // Erasing the entry leaves the GL texture alive, with white_ now its only holder.
        textures_.erase(whiteTexture_.id);  // owned here, never evicted
    }
    return white_;
}

// Called every 300 frames with a limit of 600: at frame 900 an entry last used at 299 goes (601 >
// 600), while one used at 300 stays. The subtraction is unsigned, so a lastUsed later than `frame`
// would wrap and evict the entry.
void GpuCache::evict(std::uint64_t frame, std::uint64_t unused) {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (frame - it->second.lastUsed > unused) {
            destroyMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    for (auto it = textures_.begin(); it != textures_.end();)
        if (frame - it->second.lastUsed > unused) {
            glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
}

void GpuCache::clear() {
    for (auto& [id, g] : meshes_) destroyMesh(g);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
    meshes_.clear();
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    // Lets white() build its texture again, and makes a repeated clear() harmless, as when the
    // renderer's destructor calls it before the cache's own.
    white_ = 0;
}

}  // namespace engine::gl
