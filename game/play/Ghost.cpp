/*
 * Records where the driven bus goes, keeps the path of a new best run on disk and moves a ghost
 * bus along the stored one. LevelGhost loads the old path in start(), samples in fixedUpdate() and
 * poses the ghost in update(), all on the clock of GameStart's countdown. Once the level is won
 * and rated, the recording goes through encodeGhost() and writeGhost(). On the next attempt
 * loadGhost() and decodeGhost() check it in full before a path is handed out, so a bad file means
 * no ghost rather than a wrong one.
 */
#include "game/play/Ghost.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/play/GameStart.h"
#include "game/services/AppPaths.h"
#include "game/play/Rating.h"
#include "game/play/Replay.h"
#include "game/shared/SavedKeys.h"

namespace game {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'G', 'H', 'O', 'S', 'T', '1'};
// The longest level (900 s) at 10 Hz, with room to spare.
constexpr std::uint32_t kMaxPoses = 12000;

std::uint64_t fnv1a(std::string_view s) {
    // Xors in a byte, then multiplies, wrapping modulo 2^64. Both constants are part of the file
    // format: with other values, files already stored fail the checksum. The unsigned char keeps
    // bytes above 127 from being sign-extended.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

template <class T>
void put(std::string& out, T v) {
    // Copies the value's raw bytes in the machine's own byte order, so T must be trivially
    // copyable and its width is part of the format.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    template <class T>
    bool get(T& v) {
        // at_ stays at or below s_.size(), so the subtraction cannot wrap. A failed read leaves
        // both the position and v as they were.
        if (s_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, s_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool take(std::size_t n, std::string_view& v) {
        if (s_.size() - at_ < n) return false;
        v = s_.substr(at_, n);
        at_ += n;
        return true;
    }

private:
    std::string_view s_;
    std::size_t at_ = 0;
};

// Brings a difference of angles into -pi to pi, so a turn goes the short way: from 3.0 to -3.0 the
// raw difference -6.0 becomes about 0.28.
float wrapAngle(float a) { return std::remainder(a, 6.28318530718f); }

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

GhostPose GhostPath::at(float t) const {
    if (poses.empty()) return {};
    float i = std::max(t, 0.0f) / kStep;
    auto lo = static_cast<std::size_t>(i);
    if (lo + 1 >= poses.size()) return poses.back();
    // At t = 0.25 the index is 2.5, so the result lies halfway between poses 2 and 3.
    float f = i - static_cast<float>(lo);
    const GhostPose &a = poses[lo], &b = poses[lo + 1];
    return {glm::mix(a.position, b.position, f), a.heading + wrapAngle(b.heading - a.heading) * f};
}

std::string encodeGhost(const GhostPath& path, std::string_view version) {
    std::string out(kMagic, sizeof kMagic);
    put<std::uint16_t>(out, static_cast<std::uint16_t>(std::min<std::size_t>(version.size(), 200)));
    out.append(version.substr(0, 200));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(path.level));
    auto n = static_cast<std::uint32_t>(std::min<std::size_t>(path.poses.size(), kMaxPoses));
    put<std::uint32_t>(out, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const GhostPose& p = path.poses[i];
        put(out, p.position.x);
        put(out, p.position.y);
        put(out, p.position.z);
        put(out, p.heading);
    }
    // The hash is taken before put() appends, so it covers everything ahead of itself;
    // decodeGhost() splits off the last 8 bytes to match.
    put<std::uint64_t>(out, fnv1a(out));
    return out;
}

GhostRead decodeGhost(std::string_view bytes, std::string_view version, int level) {
    GhostRead r;
    // The minimum length also guarantees that cutting off the checksum and then the magic below
    // stays within the bytes.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        r.error = "not a ghost file";
        return r;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 8);
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body.size(), sizeof sum);
    if (sum != fnv1a(body)) {
        r.error = "damaged or cut short (checksum)";
        return r;
    }
    Cursor c(body.substr(sizeof kMagic));
    std::uint16_t vlen = 0;
    std::string_view v;
    std::uint32_t lv = 0, n = 0;
    if (!c.get(vlen) || !c.take(vlen, v) || !c.get(lv) || !c.get(n)) {
        r.error = "cut short";
        return r;
    }
    if (v != version) {
        r.error = "made by version " + std::string(v) + ", this is " + std::string(version);
        return r;
    }
    if (static_cast<int>(lv) != level) {
        r.error = "belongs to level " + std::to_string(lv);
        return r;
    }
    // Checked before resize(), so a senseless count cannot ask for a huge allocation.
    if (n == 0 || n > kMaxPoses) {
        r.error = "holds " + std::to_string(n) + " poses";
        return r;
    }
    GhostPath path;
    path.level = level;
    path.poses.resize(n);
    for (GhostPose& p : path.poses) {
        if (!c.get(p.position.x) || !c.get(p.position.y) || !c.get(p.position.z) || !c.get(p.heading)) {
            r.error = "cut short";
            return r;
        }
        // One sum tests four values: an infinity or NaN in a term makes the whole sum non-finite.
        if (!std::isfinite(p.position.x + p.position.y + p.position.z + p.heading)) {
            r.error = "holds a pose that is not a number";
            return r;
        }
    }
    r.path = std::move(path);
    return r;
}

std::filesystem::path ghostFile(const std::filesystem::path& dataDir, int level) {
    return dataDir / ("ghost" + std::to_string(level) + ".qvg");
}

std::string writeGhost(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path tmp = file;
    // In the same folder as the target, so the rename stays within one file system and replaces
    // the old file in one step.
    tmp += ".part";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errnoText("cannot create");
    std::size_t done = 0;
    std::string why;
    while (done < bytes.size() && why.empty()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) why = errnoText("cannot write");
        else done += static_cast<std::size_t>(w);
    }
    // Synced before the rename; otherwise the new name could reach the disk ahead of its contents.
    if (why.empty() && ::fsync(fd) != 0) why = errnoText("cannot sync");
    if (::close(fd) != 0 && why.empty()) why = errnoText("cannot close");
    if (why.empty() && std::rename(tmp.c_str(), file.c_str()) != 0) why = errnoText("cannot rename");
    if (!why.empty()) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return why;
    }
    // The rename itself must reach the disk before the run counts as kept.
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced is not reported: the new file is already in place
    // under its name.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

GhostRead loadGhost(const std::filesystem::path& file, std::string_view version, int level) {
    GhostRead r;
    std::error_code ec;
    // Does not follow links, so a symbolic link counts as "not a regular file" and is set aside
    // itself, not its target.
    auto st = std::filesystem::symlink_status(file, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) return r;
    if (st.type() != std::filesystem::file_type::regular) r.error = "not a regular file";
    else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        if (!in && !in.eof()) r.error = "cannot be read";
        else r = decodeGhost(ss.str(), version, level);
    }
    if (!r.error.empty()) {
        std::filesystem::path aside = file;
        aside += ".bad";
        // Clears an earlier ".bad" first, as a rename cannot replace a folder that has contents.
        // Errors are ignored, since the level plays on without a ghost either way.
        std::filesystem::remove_all(aside, ec);
        std::filesystem::rename(file, aside, ec);
        engine::log::warn("ghost {}: {}; set aside, the level plays without a ghost", file.string(), r.error);
    }
    return r;
}

bool ghostWanted(const engine::PrefsStore& prefs) { return prefs.getInt(keys::Ghost) != 2; }

void LevelGhost::awake() { publish(instance, this); }
void LevelGhost::onDestroy() { withdraw(instance, this); }

void LevelGhost::start() {
    recorded = GhostPath{};
    recorded.level = levelNumber;
    written = false;
    best.reset();
    // A replay touches no file: the stored run may since be this very attempt's.
    if (ghostWanted(prefs()) && !LevelReplay::replaying()) {
        GhostRead r = loadGhost(ghostFile(AppPaths::persistentDataPath, levelNumber), version, levelNumber);
        best = std::move(r.path);
    }
    if (!best) hide(ghost);
}

float LevelGhost::elapsed() {
    const GameStart* gs = GameStart::instance;
    // With levelTime 75 and timer 62.5 this is 12.5 s. GameStart holds the timer while winBool is
    // set, so this clock stands still then too.
    return gs ? gs->levelTime - gs->timer : 0.0f;
}

void LevelGhost::sample(float t, const GameObject& bus) {
    // With 3 poses stored the next is due at 0.3 s; the small tolerance keeps float rounding from
    // putting it off by a step. A call adds one pose at most.
    if (t + 1e-4f < static_cast<float>(recorded.poses.size()) * GhostPath::kStep) return;
    glm::vec3 f = bus.transform.forward();
    // Yaw is 0 along +z and grows towards +x, the same angle update() turns about the y axis.
    recorded.poses.push_back({bus.transform.position(), std::atan2(f.x, f.z)});
}

void LevelGhost::fixedUpdate() {
    const GameStart* gs = GameStart::instance;
    GameObject* bus = gs ? at(gs->buses, gs->busIndex) : nullptr;
    // The limit equals kMaxPoses, so encodeGhost() has nothing to clip.
    if (!bus || GameStart::outcome != Outcome::None || recorded.poses.size() >= 12000) return;
    sample(elapsed(), *bus);
}

void LevelGhost::update() {
    if (best && ghost) {
        GhostPose p = best->at(elapsed());
        ghost->transform.setPosition(p.position);
        ghost->transform.setRotation(glm::angleAxis(p.heading, glm::vec3(0, 1, 0)));
    }
    if (!written && GameStart::outcome == Outcome::Won) keepBest();
}

void LevelGhost::keepBest() {
    const LevelRating* rating = LevelRating::instance;
    if (!rating || !rating->rated) return;  // rated in this frame's update, after us
    // Set before the other tests and the write, so a failed write is not retried every frame.
    written = true;
    if (!rating->record.newBest || recorded.poses.empty() || LevelReplay::replaying()) return;
    std::string why = writeGhost(ghostFile(AppPaths::persistentDataPath, levelNumber), encodeGhost(recorded, version));
    if (!why.empty()) engine::log::warn("ghost of level {} not kept: {}", levelNumber, why);
}

}  // namespace game
