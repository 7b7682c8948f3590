/*
 * Turns the text of a TOML level file into a checked LevelFile, or into one error message that
 * names the file, line, field and fault. loadLevelFile reads the bytes and hands them to
 * loadLevelText, which parses the TOML and runs a Parser over the root table. Parser fetches
 * values through Reader, whose checks throw Bad at the first fault, so a level comes out whole or
 * not at all. The order inside Parser::run matters: roads come first, then the route road is
 * picked, and everything placed "at" a distance is measured along that road. The closing functions
 * work on a finished LevelFile or map levels and enum values to text.
 */
#include "content/levels/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "content/ContentDir.h"

namespace content {

namespace {

// Metres either side of the origin, applied to both coordinates by pointAt.
constexpr float kMaxCoord = 5000.0f;
// Far above any level we ship, low enough that loading stays quick on a damaged or hostile file.
constexpr std::size_t kMaxRoads = 16, kMaxRoadPoints = 200, kMaxStages = 40, kMaxTraffic = 40, kMaxWaypoints = 32,
                      kMaxTrains = 8, kMaxWater = 16, kMaxWarnings = 64, kMaxRespawns = 32, kMaxBarriers = 16;
// Needed besides the point limit, because 200 points spread over the coordinate range could still
// make a very long road, and readWater walks the whole route in 2 m steps for each water area.
constexpr float kMaxRoadLength = 10000.0f;
constexpr float kCarefulSpeed = 11.0f;  // m/s, 40 km/h
// Added once per station in minimumTime, the final one included; checkpoints add nothing.
constexpr float kSecondsPerStop = 5.0f;
constexpr float kStationBendClearance = 12.0f;

// Carries a finished "file:line: field: what" message from Reader::fail up to loadLevelText, which
// copies it unchanged into the result.
struct Bad {
    std::string message;
};

// %g drops trailing zeros, so a limit reads "5000" or "0.5" in a message where std::to_string
// would print "5000.000000".
std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// Reads one table, remembering the field path for messages; the first fault throws Bad.
class Reader {
public:
    // Keeps references to the table and the file name, so both must outlive the Reader and the
    // sub-readers made from it. loadLevelText holds them for the whole run. The path is a copy,
    // since each sub-reader builds its own.
    Reader(const toml::table& t, std::string path, const std::string& file)
        : t_(t), path_(std::move(path)), file_(file) {}

    [[noreturn]] void fail(const toml::node* at, const std::string& field, const std::string& what) const {
        auto line = at ? at->source().begin.line : t_.source().begin.line;
        if (line == 0) line = t_.source().begin.line;
        throw Bad{file_ + ":" + std::to_string(std::max<unsigned>(line, 1)) + ": " + field + ": " + what};
    }
    // For faults tied to a key of this table. If the key is absent, get returns null and the
    // message points at the table instead.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        fail(t_.get(key), name(key), what);
    }

    // Builds the dotted path shown in messages: key "at" in the third stage becomes
    // "stages[2].at", as list numbers entries from 0.
    std::string name(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    bool has(const std::string& key) const { return t_.contains(key); }
    const toml::table& table() const { return t_; }

    // Typos must not pass silently as "field left out".
    void allow(std::initializer_list<const char*> keys) const {
        for (auto&& [k, v] : t_) {
            std::string_view field = k.str();  // named: clang 14 cannot capture a structured binding
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* a) { return field == a; });
            if (!known) fail(&v, name(std::string(field)), "unknown field");
        }
    }

    // Since fail never returns, the reference is valid whenever need comes back, and callers can
    // use it unchecked.
    const toml::node& need(const std::string& key) const {
        const toml::node* n = t_.get(key);
        if (!n) fail(nullptr, name(key), "missing");
        return *n;
    }

    float number(const std::string& key, float lo, float hi) const { return numberAt(need(key), name(key), lo, hi); }
    // The fallback is returned as it is, without a range check, so the caller must pass one that
    // suits the field.
    float number(const std::string& key, float lo, float hi, float fallback) const {
        return has(key) ? number(key, lo, hi) : fallback;
    }
    // Integers count as numbers, so "width = 8" and "width = 8.0" both work. Both bounds are
    // inclusive.
    float numberAt(const toml::node& n, const std::string& field, float lo, float hi) const {
        std::optional<double> v = n.is_number() ? n.value<double>() : std::nullopt;
        if (!v) fail(&n, field, "expected a number");
        // TOML allows inf and nan. A nan would slip through the range check below, because both of
        // its comparisons are false for nan.
        if (!std::isfinite(*v)) fail(&n, field, "must be a finite number");
        // Compared as double, before narrowing. As both limits are floats, rounding an accepted
        // value to float cannot carry it outside them.
        if (*v < lo || *v > hi)
            fail(&n, field, "must be between " + fmt(lo) + " and " + fmt(hi) + ", got " + fmt(float(*v)));
        return float(*v);
    }

    // Strict about type: 3.0 is refused here, although numberAt takes either form.
    long long integer(const std::string& key, long long lo, long long hi) const {
        const toml::node& n = need(key);
        if (!n.is_integer()) fail(&n, name(key), "expected an integer");
        long long v = n.value<long long>().value_or(0);
        if (v < lo || v > hi)
            fail(&n, name(key),
                 "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + std::to_string(v));
        return v;
    }
    long long integer(const std::string& key, long long lo, long long hi, long long fallback) const {
        return has(key) ? integer(key, lo, hi) : fallback;
    }

    std::string string(const std::string& key, std::size_t maxLen) const {
        const toml::node& n = need(key);
        if (!n.is_string()) fail(&n, name(key), "expected a string");
        std::string s = n.value<std::string>().value_or("");
        // A blank string is an error even for optional fields; to get the fallback, the key has to
        // be left out.
        if (s.empty()) fail(&n, name(key), "must not be empty");
        // Characters, not bytes: a name in German or French is as long as it reads.
        std::size_t chars = 0;
        // In UTF-8 each continuation byte has the form 10xxxxxx, so counting the other bytes
        // counts code points: "ü" is two bytes, C3 BC, and adds 1.
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
        if (chars > maxLen) fail(&n, name(key), "longer than " + std::to_string(maxLen) + " characters");
        return s;
    }
    std::string string(const std::string& key, std::size_t maxLen, const std::string& fallback) const {
        return has(key) ? string(key, maxLen) : fallback;
    }

    // Absent gives the fallback, but a value of another type, such as 1 or "true", is an error and
    // not a silent default.
    bool boolean(const std::string& key, bool fallback) const {
        if (!has(key)) return fallback;
        const toml::node& n = need(key);
        if (!n.is_boolean()) fail(&n, name(key), "expected true or false");
        return n.value<bool>().value_or(false);
    }

    // Maps a word to an enum value by exact, case-sensitive match. The same option list supplies
    // the words shown in the error, so adding an option updates the message too.
    template <class E>
    E choice(const std::string& key, std::initializer_list<std::pair<const char*, E>> options) const {
        const toml::node& n = need(key);
        std::string all;
        for (auto& [word, value] : options) all += std::string(all.empty() ? "" : ", ") + word;
        if (!n.is_string()) fail(&n, name(key), "expected one of: " + all);
        std::string s = n.value<std::string>().value_or("");
        for (auto& [word, value] : options)
            if (s == word) return value;
        // No return follows because fail is marked noreturn.
        fail(&n, name(key), "\"" + s + "\" is not one of: " + all);
    }

    // The text in what completes the "expected ..." message when the value has another type.
    const toml::array& array(const std::string& key, const std::string& what) const {
        const toml::node& n = need(key);
        if (!n.is_array()) fail(&n, name(key), "expected " + what);
        return *n.as_array();
    }

    glm::vec2 point(const std::string& key) const { return pointAt(need(key), name(key)); }
    // The second number of the pair, the z coordinate, lands in the vec2's y. Code that reads
    // these points must treat y as ground-plane z, not height.
    glm::vec2 pointAt(const toml::node& n, const std::string& field) const {
        const toml::array* a = n.as_array();
        if (!a || a->size() != 2) fail(&n, field, "expected [x, z]");
        return {numberAt(*a->get(0), field, -kMaxCoord, kMaxCoord), numberAt(*a->get(1), field, -kMaxCoord, kMaxCoord)};
    }

    std::vector<glm::vec2> points(const std::string& key, std::size_t minCount, std::size_t maxCount) const {
        const toml::array& a = array(key, "an array of [x, z] points");
        // Both count limits are checked before a point is converted, so an oversized array is
        // refused without walking it.
        if (a.size() < minCount)
            fail(key, "needs at least " + std::to_string(minCount) + " point" + (minCount == 1 ? "" : "s"));
        if (a.size() > maxCount)
            fail(key, "at most " + std::to_string(maxCount) + " points, got " + std::to_string(a.size()));
        std::vector<glm::vec2> out;
        for (std::size_t i = 0; i < a.size(); ++i)
            out.push_back(pointAt(*a.get(i), name(key) + "[" + std::to_string(i) + "]"));
        return out;
    }

    // Sizes must be positive: a flat trigger never fires.
    glm::vec3 size3(const std::string& key, float maxEdge) const {
        const toml::node& n = need(key);
        const toml::array* a = n.as_array();
        if (!a || a->size() != 3) fail(&n, name(key), "expected [across, height, along]");
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) v[i] = numberAt(*a->get(std::size_t(i)), name(key), 0.1f, maxEdge);
        return v;
    }
    // Used for ground areas, hence two edges and a larger minimum, 0.5 m, than size3 has.
    glm::vec2 size2(const std::string& key, float maxEdge) const {
        const toml::node& n = need(key);
        const toml::array* a = n.as_array();
        if (!a || a->size() != 2) fail(&n, name(key), "expected [across, along]");
        return {numberAt(*a->get(0), name(key), 0.5f, maxEdge), numberAt(*a->get(1), name(key), 0.5f, maxEdge)};
    }

    // The child reader keeps the file name and extends the path, so a fault inside a trigger table
    // reads like "trains[0].trigger.at".
    Reader sub(const std::string& key) const {
        const toml::node& n = need(key);
        if (!n.is_table()) fail(&n, name(key), "expected a table");
        return Reader(*n.as_table(), name(key), file_);
    }

    // An array of tables; absent means none.
    std::vector<Reader> list(const std::string& key, std::size_t maxCount) const {
        std::vector<Reader> out;
        // An empty result is not an error here. Roads and stages are mandatory, so readRoads and
        // readStages test for it themselves.
        if (!has(key)) return out;
        const toml::array& a = array(key, "an array of tables ([[" + key + "]])");
        if (a.size() > maxCount)
            fail(key, "at most " + std::to_string(maxCount) + " entries, got " + std::to_string(a.size()));
        for (std::size_t i = 0; i < a.size(); ++i) {
            const toml::node& e = *a.get(i);
            std::string field = name(key) + "[" + std::to_string(i) + "]";
            if (!e.is_table()) fail(&e, field, "expected a table");
            out.emplace_back(*e.as_table(), field, file_);
        }
        return out;
    }

private:
    const toml::table& t_;
    std::string path_;
    const std::string& file_;
};

// Builds one LevelFile from the root table. The helpers below share route_, which points into the
// level's own roads vector, so that vector must not grow once the route has been chosen.
class Parser {
public:
    Parser(const toml::table& root, const std::string& file) : root_(root, "", file) {}

    LevelFile run(const std::string& file) {
        LevelFile L;
        L.path = file;
        const Reader& r = root_;
        r.allow({"name", "level", "town", "levelTime", "levelScore", "seed", "route", "start", "roads", "stages",
                 "time", "traffic", "trains", "water", "warnings", "respawns", "barriers", "par_seconds"});
        L.name = r.string("name", 40);
        L.level = int(r.integer("level", 1, 20));
        L.town = r.choice<Town>("town", {{"suburb", Town::Suburb}, {"harbour", Town::Harbour}});
        // Fails when town and number disagree in either direction. Level 12 marked "suburb" gives
        // true != false and is refused, as is level 10 marked "harbour"; the message then states
        // the rule for that level number.
        if ((L.town == Town::Suburb) != (L.level <= 10))
            r.fail("town",
                   L.level <= 10 ? "levels 1 to 10 are in the suburb" : "levels 11 to 20 are in the harbour town");
        // If the key is left out, timeOfDay keeps the default set in LevelFile.
        if (r.has("time"))
            L.timeOfDay = r.choice<engine::TimeOfDay>("time", {{"morning", engine::TimeOfDay::Morning},
                                                               {"noon", engine::TimeOfDay::Noon},
                                                               {"evening", engine::TimeOfDay::Evening}});
        L.levelTime = r.number("levelTime", 20.0f, 900.0f);
        {
            long long score = r.integer("levelScore", 0, 1000000);
            if (score != 50 && score != 100 && score != 250) r.fail("levelScore", "must be 50, 100 or 250");
            L.levelScore = int(score);
        }
        // Without a seed the level number serves, so the value is the same on each load and
        // differs between levels.
        L.seed = unsigned(r.integer("seed", 0, 2147483647, L.level));

        readRoads(L);
        L.route = r.string("route", 40);
        auto road = std::find_if(L.roads.begin(), L.roads.end(), [&](const Road& x) { return x.name == L.route; });
        if (road == L.roads.end()) r.fail("route", "no road is named \"" + L.route + "\"");
        // From here on onRoute, poseOnRoute and placement may be used; before this line they would
        // dereference null.
        route_ = &*road;

        {
            Reader s = r.sub("start");
            s.allow({"at", "offset"});
            // Must be set before the stages and respawns are read, as both are checked against
            // startAt.
            L.startAt = onRoute(s, "at");
            // The offset may reach either road edge and defaults to the middle of the right half.
            // On an 8 m road that is -4 to 4, with 2 as the default.
            L.start =
                poseOnRoute(L.startAt, s.number("offset", -route_->width / 2, route_->width / 2, route_->width / 4));
        }
        readStages(L);
        readTraffic(L);
        readTrains(L);
        readWater(L);
        for (const Reader& w : r.list("warnings", kMaxWarnings)) {
            w.allow({"at", "offset", "position", "heading", "size"});
            L.warnings.push_back({placement(w), w.size3("size", 200.0f)});
        }
        for (const Reader& p : r.list("respawns", kMaxRespawns)) {
            p.allow({"at"});
            Respawn x;
            x.at = onRoute(p, "at");
            // Exactly at the start marker is still allowed. Respawns need not be listed in order
            // of distance.
            if (x.at < L.startAt) p.fail("at", "lies behind the start marker");
            // The respawn point sits in the middle of the right half of the road, while its
            // trigger is centred on the road and reaches 1 m past each edge, so it spans both
            // halves.
            x.point = poseOnRoute(x.at, route_->width / 4);
            x.trigger = {poseOnRoute(x.at, 0), {route_->width + 2, 4, 3}};
            L.respawns.push_back(x);
        }
        for (const Reader& b : r.list("barriers", kMaxBarriers)) {
            b.allow({"at", "triggerAt"});
            Barrier x;
            x.at = onRoute(b, "at");
            x.triggerAt = onRoute(b, "triggerAt");
            // A barrier at 100 m takes a trigger from 20 to 92 m, both ends included.
            if (x.triggerAt > x.at - 8 || x.triggerAt < x.at - 80)
                b.fail("triggerAt", "must lie 8 to 80 m before the barrier (at " + fmt(x.at) + ")");
            x.pose = poseOnRoute(x.at, 0);
            x.width = route_->width;
            x.trigger = {poseOnRoute(x.triggerAt, 0), {route_->width + 2, 4, 4}};
            L.barriers.push_back(x);
        }

        // Needs startAt and the stages, so it can run only after both have been read.
        float least = L.minimumTime();
        if (L.levelTime < least)
            r.fail("levelTime",
                   "too short for the route: a careful driver needs at least " + fmt(std::ceil(least)) + " s");
        // A par given in the file may not exceed the slack between levelTime and the minimum. The
        // check above has made that slack zero or more, so the range is never inverted.
        L.parSeconds = r.has("par_seconds") ? r.number("par_seconds", 0.0f, L.levelTime - least) : L.defaultPar();
        return L;
    }

private:
    void readRoads(LevelFile& L) {
        std::vector<Reader> roads = root_.list("roads", kMaxRoads);
        if (roads.empty()) root_.fail("roads", "needs at least one road");
        std::set<std::string> names;
        for (const Reader& rd : roads) {
            rd.allow({"name", "width", "points"});
            Road road;
            road.name = rd.string("name", 40);
            // Names must be unique because the route is looked up by name; insert reports false in
            // second when the name is already there.
            if (!names.insert(road.name).second) rd.fail("name", "another road is already named \"" + road.name + "\"");
            road.width = rd.number("width", 6.0f, 16.0f);
            std::vector<glm::vec2> pts = rd.points("points", 2, kMaxRoadPoints);
            // The raw array is fetched again because the converted points have lost their source
            // lines, and the messages below should point at the faulty point.
            const toml::array& arr = rd.array("points", "points");
            for (std::size_t i = 1; i < pts.size(); ++i) {
                std::string field = rd.name("points") + "[" + std::to_string(i) + "]";
                // The minimum also keeps the normalize calls below away from zero-length segments.
                if (glm::length(pts[i] - pts[i - 1]) < 5.0f)
                    rd.fail(arr.get(i), field, "less than 5 m from the point before");
                if (i + 1 < pts.size()) {
                    glm::vec2 a = glm::normalize(pts[i] - pts[i - 1]);
                    glm::vec2 b = pts[i + 1] - pts[i];
                    // Both directions are unit vectors, so the dot product is the cosine of the
                    // turn: 1 for straight on, 0 for a right angle, -1 for a U-turn. Below cos
                    // 120° = -0.5 the bend is too sharp. A next segment under 5 m is skipped here,
                    // as it might have no direction, and is reported on the next pass of the loop.
                    if (glm::length(b) >= 5.0f && glm::dot(a, glm::normalize(b)) < std::cos(glm::radians(120.0f)))
                        rd.fail(arr.get(i), field, "bends by more than 120 degrees");
                }
            }
            road.line = Polyline(std::move(pts));
            if (road.line.length() > kMaxRoadLength)
                rd.fail("points", "the road is " + fmt(std::round(road.line.length())) + " m long, at most " +
                                      fmt(kMaxRoadLength) + " m");
            L.roads.push_back(std::move(road));
        }
    }

    void readStages(LevelFile& L) {
        std::vector<Reader> stages = root_.list("stages", kMaxStages);
        if (stages.empty()) root_.fail("stages", "needs at least one stage");
        // Starting from the start marker makes one rule cover all stages: each lies at least 15 m
        // past the one before, so they are in driving order. With the start at 10, the first can
        // be at 25 and the second at 40.
        float lastAt = L.startAt;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const Reader& st = stages[i];
            Stage s;
            s.line = int(st.table().source().begin.line);
            // Read before allow, because the set of permitted fields depends on the kind.
            s.kind =
                st.choice<StageKind>("kind", {{"checkpoint", StageKind::Checkpoint}, {"station", StageKind::Station}});
            s.at = onRoute(st, "at");
            if (s.at < lastAt + 15.0f)
                st.fail("at", i == 0 ? "must lie at least 15 m past the start marker (at " + fmt(L.startAt) + ")"
                                     : "must lie at least 15 m past the stage before (at " + fmt(lastAt) + ")");
            lastAt = s.at;
            if (s.kind == StageKind::Checkpoint) {
                st.allow({"kind", "name", "at", "size"});
                s.name = st.string("name", 40, "Checkpoint " + std::to_string(i + 1));
                // The default trigger reaches 2 m past each road edge, so a bus near the edge
                // still crosses it.
                glm::vec3 size = st.has("size") ? st.size3("size", 60.0f) : glm::vec3(route_->width + 4, 4, 3);
                s.trigger = {poseOnRoute(s.at, 0), size};
            } else {
                st.allow({"kind", "name", "at", "side", "passengers", "final"});
                // The default number counts all stages, not just stations: a station after two
                // checkpoints is "Station 3".
                s.name = st.string("name", 40, "Station " + std::to_string(i + 1));
                s.side = st.choice<Side>("side", {{"left", Side::Left}, {"right", Side::Right}});
                s.passengers = st.choice<Passengers>("passengers", {{"none", Passengers::None},
                                                                    {"boarding", Passengers::Boarding},
                                                                    {"alighting", Passengers::Alighting},
                                                                    {"combined", Passengers::Combined}});
                s.final = st.boolean("final", false);
                if (route_->line.distanceToBend(s.at) < kStationBendClearance)
                    st.fail("at", "a station needs " + fmt(kStationBendClearance) +
                                      " m of straight road either side of its stop");
                // Offsets are positive to the driver's right, so the sign mirrors the stop and the
                // kerb for a left-hand station. On an 8 m road a left station stops at -2 and has
                // its kerb at -4.
                float sign = s.side == Side::Right ? 1.0f : -1.0f;
                s.stop = poseOnRoute(s.at, sign * route_->width / 4);
                Polyline::Sample c = route_->line.at(s.at);
                s.kerb = c.position + rightOf(c.direction) * (sign * route_->width / 2);
            }
            // The last stage must be a station, alighting and marked final, with road left beyond
            // it; an earlier station marked final is refused. A finished level therefore has
            // exactly one final station, at the end of the list.
            bool last = i + 1 == stages.size();
            if (s.final && !last) st.fail("final", "only the last stage can be the final station");
            if (last) {
                if (s.kind != StageKind::Station) st.fail("kind", "the last stage must be the final station");
                if (s.passengers != Passengers::Alighting)
                    st.fail("passengers",
                            "the final station must be \"alighting\": its passenger's arrival wins the level");
                if (!s.final) st.fail(&st.table(), st.name("final"), "the last station must be marked final = true");
                if (s.at > route_->line.length() - 10.0f)
                    st.fail("at", "the final stop needs 10 m of road after it (road ends at " +
                                      fmt(route_->line.length()) + ")");
            }
            L.stages.push_back(std::move(s));
        }
    }

    void readTraffic(LevelFile& L) {
        for (const Reader& t : root_.list("traffic", kMaxTraffic)) {
            t.allow({"kind", "speed", "waypoints"});
            Patrol p;
            p.kind = t.choice<VehicleKind>("kind", {{"car", VehicleKind::Car},
                                                    {"van", VehicleKind::Van},
                                                    {"truck", VehicleKind::Truck},
                                                    {"pedestrian", VehicleKind::Pedestrian}});
            p.speed = t.number("speed", 0.5f, 25.0f);
            // Waypoints are free ground coordinates and are not checked against the roads; one
            // point is enough.
            p.waypoints = t.points("waypoints", 1, kMaxWaypoints);
            L.traffic.push_back(std::move(p));
        }
    }

    void readTrains(LevelFile& L) {
        for (const Reader& t : root_.list("trains", kMaxTrains)) {
            t.allow({"start", "end", "cars", "trigger"});
            Train x;
            x.start = t.point("start");
            x.end = t.point("end");
            if (glm::length(x.end - x.start) < 20.0f) t.fail("end", "must be at least 20 m from the start");
            x.cars = int(t.integer("cars", 1, 6, 3));
            // The trigger table is mandatory, but its size is not: the default spans the route
            // road plus 1 m on each side.
            Reader trg = t.sub("trigger");
            trg.allow({"at", "offset", "position", "heading", "size"});
            x.trigger = {placement(trg),
                         trg.has("size") ? trg.size3("size", 200.0f) : glm::vec3(route_->width + 2, 4, 4)};
            L.trains.push_back(x);
        }
    }

    void readWater(LevelFile& L) {
        for (const Reader& w : root_.list("water", kMaxWater)) {
            w.allow({"position", "size", "heading"});
            Water x;
            x.pose = {w.point("position"), w.number("heading", -360.0f, 360.0f, 0.0f)};
            x.size = w.size2("size", 4000.0f);
            // The route must stay dry: the lane edges are sampled every 2 m or less, segment by
            // segment, so the cost is linear in the road and no float step stalls on a long one.
            glm::vec2 along = headingDir(x.pose.heading), across = rightOf(along);
            // Measures the point along the area's own axes, so a turned rectangle needs no special
            // case. With size [20, 100], a point 9 m across and 60 m along is dry, since 9 < 10
            // but 60 is not < 50. A point exactly on the border counts as dry.
            auto wet = [&](glm::vec2 p) {
                glm::vec2 d = p - x.pose.position;
                return std::abs(glm::dot(d, across)) < x.size.x / 2 && std::abs(glm::dot(d, along)) < x.size.y / 2;
            };
            const auto& pts = route_->line.points();
            const auto& cum = route_->line.cumulative();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                glm::vec2 a = pts[i], d = pts[i + 1] - a;
                double len = cum[i + 1] - cum[i];
                glm::vec2 dir = len > 0 ? d / float(len) : glm::vec2(0, 1);
                glm::vec2 side = rightOf(dir) * (route_->width / 2);
                // Rounding up keeps the spacing at 2 m or less: a 7 m segment gets 4 steps of 1.75
                // m. At least one step keeps the division below valid.
                long steps = std::max(1L, long(std::ceil(len / 2.0)));
                // Runs to steps inclusive, so both ends of a segment are sampled. A bend point is
                // thus tested twice, with the lane edges of the segment before it and of the one
                // after.
                for (long k = 0; k <= steps; ++k) {
                    double t = len * double(k) / double(steps);
                    glm::vec2 c = a + dir * float(t);
                    if (wet(c) || wet(c + side) || wet(c - side))
                        w.fail("position",
                               "the water covers the route road " + fmt(std::round(float(cum[i] + t))) + " m along it");
                }
            }
            L.water.push_back(x);
        }
    }

    // Distances are in metres from the first point of the route road, and both ends are allowed.
    float onRoute(const Reader& r, const std::string& key) const { return r.number(key, 0.0f, route_->line.length()); }

    // Turns a distance along the route and a sideways offset into a position that faces the
    // direction of travel; a negative offset lies to the left.
    Pose poseOnRoute(float at, float offset) const {
        Polyline::Sample c = route_->line.at(at);
        return {c.position + rightOf(c.direction) * offset, headingOf(c.direction)};
    }

    // Either on the route (`at`, `offset` to the driver's right) or anywhere (`position`, `heading`).
    Pose placement(const Reader& r) const {
        // Equal answers mean both keys or neither were given, and both cases are errors.
        if (r.has("at") == r.has("position"))
            r.fail(&r.table(), r.name("at"), "give either at (on the route) or position");
        if (r.has("at")) {
            if (r.has("heading")) r.fail("heading", "follows the route when placed by at");
            // Unlike the start offset this may reach well beyond the road, up to 60 m to either
            // side.
            return poseOnRoute(onRoute(r, "at"), r.number("offset", -60.0f, 60.0f, 0.0f));
        }
        if (r.has("offset")) r.fail("offset", "only with at");
        return {r.point("position"), r.number("heading", -360.0f, 360.0f, 0.0f)};
    }

    Reader root_;
    const Road* route_ = nullptr;
};

}  // namespace

// Road names are unique in a loaded level and one always matches. The fallback covers a LevelFile
// filled in some other way and still needs at least one road, since front() on an empty vector is
// undefined.
const Road& LevelFile::routeRoad() const {
    for (const Road& r : roads)
        if (r.name == route) return r;
    return roads.front();
}

int LevelFile::stationCount() const {
    return int(
        std::count_if(stages.begin(), stages.end(), [](const Stage& s) { return s.kind == StageKind::Station; }));
}

// Measured from the start marker to the last stage, not over the whole road, which goes on past
// the final stop.
float LevelFile::routeDistance() const { return stages.empty() ? 0.0f : stages.back().at - startAt; }

// The autopilot leaves at least 0.17 of it on every level (level 7), so a tenth is a par it beats
// with seconds to spare.
constexpr float kParShare = 0.1f;

// For 1100 m with 4 stations: 1100 / 11 + 5 * 4 = 120 seconds. Parser::run refuses a levelTime
// below this.
float LevelFile::minimumTime() const {
    return routeDistance() / kCarefulSpeed + kSecondsPerStop * float(stationCount());
}

// With levelTime 205 and a minimum of 120 the slack is 85, a tenth is 8.5, and the par is 8. The
// clamp gives 0 rather than a negative par when there is no slack.
float LevelFile::defaultPar() const { return std::floor(kParShare * std::max(levelTime - minimumTime(), 0.0f)); }

// On success level is set and error stays empty; on a fault level stays empty and error holds the
// message. The source name is used just for messages and the level's path, so text from memory
// works as well.
LevelLoad loadLevelText(std::string_view text, const std::string& source) {
    LevelLoad out;
    try {
        // The parsed table must stay alive while Parser runs, because the readers refer into it.
        toml::table root = toml::parse(text, source);
        out.level = Parser(root, source).run(source);
    } catch (const toml::parse_error& e) {
        out.error = source + ":" + std::to_string(std::max<unsigned>(e.source().begin.line, 1)) +
                    ": syntax: " + std::string(e.description());
    } catch (const Bad& b) {
        out.error = b.message;
    }
    return out;
}

LevelLoad loadLevelFile(const std::string& path) {
    // Binary mode passes the bytes on without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path + ":0: file: cannot be read"};
    std::stringstream ss;
    ss << in.rdbuf();
    return loadLevelText(ss.str(), path);
}

// Pads to two digits: level 7 gives "07.toml". It does not check that the file exists.
std::string levelFilePath(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.toml", level);
    return contentDir() + "/levels/" + name;
}

// Returns the same words readStages accepts for "passengers", so a change to one must be made in
// the other. The return after the switch covers a value outside the enumerators.
const char* toString(Passengers p) {
    switch (p) {
        case Passengers::None: return "none";
        case Passengers::Boarding: return "boarding";
        case Passengers::Alighting: return "alighting";
        case Passengers::Combined: return "combined";
    }
    return "none";
}

// The words match the "kind" choices in readTraffic; a value outside the enumerators gives "car".
const char* toString(VehicleKind k) {
    switch (k) {
        case VehicleKind::Car: return "car";
        case VehicleKind::Van: return "van";
        case VehicleKind::Truck: return "truck";
        case VehicleKind::Pedestrian: return "pedestrian";
    }
    return "car";
}

}  // namespace content
