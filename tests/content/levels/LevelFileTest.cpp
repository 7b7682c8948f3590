// The level file loader: every shipped level loads, every broken field is named with its line.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>

#include "content/levels/LevelFile.h"

namespace {

using content::LevelFile;
using content::loadLevelText;
using content::Passengers;
using content::StageKind;

// A small valid level; the broken cases each change one thing in it.
const char* kValid = R"(name = "Test Run"
level = 3
town = "suburb"
levelTime = 90
levelScore = 100
route = "Main"

[start]
at = 10

[[roads]]
name = "Main"
width = 8
points = [[0, 0], [0, 200], [-150, 200]]

[[stages]]
kind = "checkpoint"
at = 60

[[stages]]
kind = "station"
at = 120
side = "right"
passengers = "boarding"

[[stages]]
kind = "station"
at = 300
side = "right"
passengers = "alighting"
final = true

[[traffic]]
kind = "car"
speed = 7
waypoints = [[-2, 20], [-2, 180]]

[[trains]]
start = [-40, 100]
end = [40, 100]
trigger = { at = 50 }

[[water]]
position = [40, 100]
size = [20, 100]

[[warnings]]
at = 95
size = [10, 4, 20]

[[respawns]]
at = 150

[[barriers]]
at = 240
triggerAt = 220
)";

// Changes only the first match, so a pattern that occurs more than once needs enough context to
// reach the right place. A pattern that is not found fails the test; otherwise a case whose text
// had drifted from kValid would go on with an undamaged level.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

TEST(LevelFile, ValidFileResolvesRoutePositions) {
    auto r = loadLevelText(kValid, "t.toml");
    // Stops the test here on failure, because the next line dereferences the level.
    ASSERT_TRUE(r) << r.error;
    const LevelFile& L = *r.level;
    EXPECT_EQ(L.levelScore, 100);
    EXPECT_EQ(L.timeOfDay, engine::TimeOfDay::Noon) << "no time given means noon";
    EXPECT_EQ(L.seed, 3u);  // defaults to the level number
    // Fatal as well, since stages[1] and stages[2] are indexed below.
    ASSERT_EQ(L.stages.size(), 3u);
    // Route heads +Z: the driver's right is -X, so a right-side stop sits at x = -width/4.
    const auto& stop = L.stages[1];
    EXPECT_EQ(stop.kind, StageKind::Station);
    EXPECT_NEAR(stop.stop.position.x, -2.0f, 1e-4);
    EXPECT_NEAR(stop.stop.position.y, 120.0f, 1e-4);
    // The kerb is half the road's width from the centre line, 8 / 2 = 4 m, twice as far out as the
    // stop itself.
    EXPECT_NEAR(stop.kerb.x, -4.0f, 1e-4);
    EXPECT_NEAR(stop.stop.heading, 0.0f, 1e-4);
    // After the right turn the route heads -X (heading -90); 100 m past the bend.
    const auto& last = L.stages[2];
    // The stage at 300 uses up the 200 m first leg and goes 100 m along the second, so x is -100.
    // The y member of a position holds the map's z.
    EXPECT_NEAR(last.stop.position.x, -100.0f, 1e-3);
    EXPECT_NEAR(last.stop.position.y, 200.0f - 2.0f, 1e-3);  // heading -X, the right is -Z
    EXPECT_NEAR(last.stop.heading, -90.0f, 1e-3);
    EXPECT_EQ(last.passengers, Passengers::Alighting);
    EXPECT_NEAR(L.start.position.x, -2.0f, 1e-4);
    // Measured from the start marker and not from the road's first point: the final stage at 300
    // less the start at 10.
    EXPECT_NEAR(L.routeDistance(), 290.0f, 1e-3);
    // The trigger at 220 is 20 m past the bend and sits on the centre line, z = 200, where a stop
    // in the lane would be at 198.
    EXPECT_NEAR(L.barriers[0].trigger.pose.position.y, 200.0f, 1e-3);
    EXPECT_NEAR(L.barriers[0].pose.heading, -90.0f, 1e-3);
}

struct Broken {
    const char* what;
    // The first match of from in kValid is replaced by to. Where a short pattern would hit an
    // earlier table, from spans several lines: kind = "station" alone finds the second stage, but
    // with at = 300 after it, it finds the third.
    std::string from, to;
    std::string expected;  // the whole message: "file:line: field: what is wrong"
};

class LevelFileBroken : public ::testing::TestWithParam<Broken> {};

// The whole message is compared, so a change to a loader's wording, a limit or the line layout of
// kValid has to be carried into the table.
TEST_P(LevelFileBroken, NamesFileLineAndField) {
    const Broken& b = GetParam();
    auto r = loadLevelText(replaced(kValid, b.from, b.to), "lv.toml");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, b.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileBroken,
    ::testing::Values(
        Broken{"missing name", "name = \"Test Run\"\n", "", "lv.toml:1: name: missing"},
        Broken{"name wrong type", "name = \"Test Run\"", "name = 5", "lv.toml:1: name: expected a string"},
        Broken{"empty name", "name = \"Test Run\"", "name = \"\"", "lv.toml:1: name: must not be empty"},
        Broken{"level range", "level = 3", "level = 21", "lv.toml:2: level: must be between 1 and 20, got 21"},
        Broken{"level float", "level = 3", "level = 3.5", "lv.toml:2: level: expected an integer"},
        Broken{"town word", "town = \"suburb\"", "town = \"city\"",
               "lv.toml:3: town: \"city\" is not one of: suburb, harbour"},
        Broken{"town of level", "town = \"suburb\"", "town = \"harbour\"",
               "lv.toml:3: town: levels 1 to 10 are in the suburb"},
        Broken{"time of day word", "town = \"suburb\"", "town = \"suburb\"\ntime = \"midnight\"",
               "lv.toml:4: time: \"midnight\" is not one of: morning, noon, evening"},
        Broken{"time of day type", "town = \"suburb\"", "town = \"suburb\"\ntime = 18",
               "lv.toml:4: time: expected one of: morning, noon, evening"},
        Broken{"time not number", "levelTime = 90", "levelTime = \"90\"", "lv.toml:4: levelTime: expected a number"},
        Broken{"time infinite", "levelTime = 90", "levelTime = inf", "lv.toml:4: levelTime: must be a finite number"},
        Broken{"time too short", "levelTime = 90", "levelTime = 30",
               "lv.toml:4: levelTime: too short for the route: a careful driver needs at least 37 s"},
        Broken{"reward", "levelScore = 100", "levelScore = 120", "lv.toml:5: levelScore: must be 50, 100 or 250"},
        Broken{"unknown top field", "route = \"Main\"", "route = \"Main\"\ncolour = 3",
               "lv.toml:7: colour: unknown field"},
        Broken{"route names no road", "route = \"Main\"", "route = \"High\"",
               "lv.toml:6: route: no road is named \"High\""},
        Broken{"start missing", "[start]\nat = 10\n", "", "lv.toml:1: start: missing"},
        Broken{"start beyond road", "at = 10", "at = 400", "lv.toml:9: start.at: must be between 0 and 350, got 400"},
        Broken{"road width", "width = 8", "width = 3", "lv.toml:13: roads[0].width: must be between 6 and 16, got 3"},
        Broken{"one point", "points = [[0, 0], [0, 200], [-150, 200]]", "points = [[0, 0]]",
               "lv.toml:14: roads[0].points: needs at least 2 points"},
        Broken{"point shape", "points = [[0, 0], [0, 200], [-150, 200]]", "points = [[0, 0], [0, 200, 1]]",
               "lv.toml:14: roads[0].points[1]: expected [x, z]"},
        Broken{"points too close", "points = [[0, 0], [0, 200], [-150, 200]]", "points = [[0, 0], [0, 2], [0, 200]]",
               "lv.toml:14: roads[0].points[1]: less than 5 m from the point before"},
        Broken{"hairpin", "points = [[0, 0], [0, 200], [-150, 200]]",
               "points = [[0, 0], [0, 200], [10, 20], [10, 400]]",
               "lv.toml:14: roads[0].points[1]: bends by more than 120 degrees"},
        Broken{"duplicate road", "[[stages]]\nkind = \"checkpoint\"",
               "[[roads]]\nname = \"Main\"\nwidth = 8\npoints = [[0, 0], [9, 0]]\n\n[[stages]]\nkind = \"checkpoint\"",
               "lv.toml:17: roads[1].name: another road is already named \"Main\""},
        Broken{"stage kind", "kind = \"checkpoint\"", "kind = \"depot\"",
               "lv.toml:17: stages[0].kind: \"depot\" is not one of: checkpoint, station"},
        Broken{"stage at missing", "kind = \"checkpoint\"\nat = 60", "kind = \"checkpoint\"",
               "lv.toml:16: stages[0].at: missing"},
        Broken{"stage near start", "at = 60", "at = 20",
               "lv.toml:18: stages[0].at: must lie at least 15 m past the start marker (at 10)"},
        Broken{"stages out of order", "at = 120", "at = 65",
               "lv.toml:22: stages[1].at: must lie at least 15 m past the stage before (at 60)"},
        Broken{"station near bend", "at = 120", "at = 195",
               "lv.toml:22: stages[1].at: a station needs 12 m of straight road either side of its stop"},
        Broken{"station side", "side = \"right\"\npassengers = \"boarding\"",
               "side = \"up\"\npassengers = \"boarding\"",
               "lv.toml:23: stages[1].side: \"up\" is not one of: left, right"},
        Broken{"passenger kind", "passengers = \"boarding\"", "passengers = \"everyone\"",
               "lv.toml:24: stages[1].passengers: \"everyone\" is not one of: none, boarding, alighting, combined"},
        Broken{"final early", "passengers = \"boarding\"", "passengers = \"boarding\"\nfinal = true",
               "lv.toml:25: stages[1].final: only the last stage can be the final station"},
        Broken{"final wrong type", "final = true", "final = 1", "lv.toml:31: stages[2].final: expected true or false"},
        Broken{"final not alighting", "passengers = \"alighting\"", "passengers = \"combined\"",
               "lv.toml:30: stages[2].passengers: the final station must be \"alighting\": its passenger's arrival "
               "wins the level"},
        Broken{"final unmarked", "final = true\n", "",
               "lv.toml:26: stages[2].final: the last station must be marked final = true"},
        Broken{"last is checkpoint",
               "kind = \"station\"\nat = 300\nside = \"right\"\npassengers = \"alighting\"\nfinal = true",
               "kind = \"checkpoint\"\nat = 300",
               "lv.toml:27: stages[2].kind: the last stage must be the final station"},
        Broken{"no road after final", "at = 300", "at = 345",
               "lv.toml:28: stages[2].at: the final stop needs 10 m of road after it (road ends at 350)"},
        Broken{"checkpoint size", "kind = \"checkpoint\"\nat = 60", "kind = \"checkpoint\"\nat = 60\nsize = [10, 0, 2]",
               "lv.toml:19: stages[0].size: must be between 0.1 and 60, got 0"},
        Broken{"checkpoint has side", "kind = \"checkpoint\"\nat = 60",
               "kind = \"checkpoint\"\nat = 60\nside = \"left\"", "lv.toml:19: stages[0].side: unknown field"},
        Broken{"no stages", "[[stages]]", "[[halts]]", "lv.toml:16: halts: unknown field"},
        Broken{"vehicle kind", "kind = \"car\"", "kind = \"tram\"",
               "lv.toml:34: traffic[0].kind: \"tram\" is not one of: car, van, truck, pedestrian"},
        Broken{"speed zero", "speed = 7", "speed = 0",
               "lv.toml:35: traffic[0].speed: must be between 0.5 and 25, got 0"},
        Broken{"no waypoints", "waypoints = [[-2, 20], [-2, 180]]", "waypoints = []",
               "lv.toml:36: traffic[0].waypoints: needs at least 1 point"},
        Broken{"waypoint far", "waypoints = [[-2, 20], [-2, 180]]", "waypoints = [[-2, 20], [9000, 1]]",
               "lv.toml:36: traffic[0].waypoints[1]: must be between -5000 and 5000, got 9000"},
        Broken{"train too short", "end = [40, 100]", "end = [-30, 100]",
               "lv.toml:40: trains[0].end: must be at least 20 m from the start"},
        Broken{"train trigger both", "trigger = { at = 50 }", "trigger = { at = 50, position = [0, 5] }",
               "lv.toml:41: trains[0].trigger.at: give either at (on the route) or position"},
        Broken{"train trigger neither", "trigger = { at = 50 }", "trigger = { size = [4, 4, 4] }",
               "lv.toml:41: trains[0].trigger.at: give either at (on the route) or position"},
        Broken{"train trigger not table", "trigger = { at = 50 }", "trigger = 50",
               "lv.toml:41: trains[0].trigger: expected a table"},
        Broken{"train cars", "trigger = { at = 50 }", "cars = 9\ntrigger = { at = 50 }",
               "lv.toml:41: trains[0].cars: must be between 1 and 6, got 9"},
        Broken{"wet route", "position = [40, 100]", "position = [10, 100]",
               "lv.toml:44: water[0].position: the water covers the route road 52 m along it"},
        Broken{"water size", "size = [20, 100]", "size = [20]", "lv.toml:45: water[0].size: expected [across, along]"},
        Broken{"warning size", "size = [10, 4, 20]", "size = [10, 4]",
               "lv.toml:49: warnings[0].size: expected [across, height, along]"},
        Broken{"warning heading with at", "at = 95", "at = 95\nheading = 10",
               "lv.toml:49: warnings[0].heading: follows the route when placed by at"},
        Broken{"respawn behind start", "[[respawns]]\nat = 150", "[[respawns]]\nat = 5",
               "lv.toml:52: respawns[0].at: lies behind the start marker"},
        Broken{"barrier trigger after", "triggerAt = 220", "triggerAt = 250",
               "lv.toml:56: barriers[0].triggerAt: must lie 8 to 80 m before the barrier (at 240)"}));

// Writes a points field for a road along x = 0, with z starting at from and growing by spacing,
// cut to whole metres. For 3 points 5 m apart it gives points = [[0, 0], [0, 5], [0, 10]].
std::string straightRoute(int points, float spacing, int from = 0) {
    std::string out = "points = [";
    for (int i = 0; i < points; ++i)
        out += (i ? ", [0, " : "[0, ") + std::to_string(from + int(float(i) * spacing)) + "]";
    return out + "]";
}

std::string repeated(const std::string& block, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += block;
    return out;
}

// A damaged or hostile file must fail fast with a clear message, never hang the loader: a route
// of thousands of points beside water used to take for ever.
TEST(LevelFile, SizeLimitsGiveClearErrors) {
    // This text and the two blocks below must match kValid letter for letter, because replaced()
    // searches for them as plain text.
    const std::string route = "points = [[0, 0], [0, 200], [-150, 200]]";
    const std::string traffic = "[[traffic]]\nkind = \"car\"\nspeed = 7\nwaypoints = [[-2, 20], [-2, 180]]\n";
    const std::string stage = "[[stages]]\nkind = \"checkpoint\"\nat = 60\n";
    std::string waypoints = "waypoints = [";
    // 33 points, one more than the limit, 1 m apart from z = 20 to z = 52.
    for (int i = 0; i < 33; ++i) waypoints += (i ? ", [-2, " : "[-2, ") + std::to_string(20 + i) + "]";
    waypoints += "]";
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Each case breaks a limit and names the count or length found. The 3800 points also make a
    // road of 3799 * 5 = 18995 m, so the point count has to be reported ahead of the length. The
    // long road has legs of 4000, 4000 and 6500 m, 14500 in all. The 41 copied stages replace one
    // of three, which leaves 43, while the 41 traffic blocks replace the only one.
    const Case cases[] = {
        {"long route beside water", replaced(kValid, route, straightRoute(3800, 5.0f)),
         "lv.toml:14: roads[0].points: at most 200 points, got 3800"},
        {"road too long", replaced(kValid, route, "points = [[0, 0], [0, 4000], [4000, 4000], [4000, -2500]]"),
         "lv.toml:14: roads[0].points: the road is 14500 m long, at most 10000 m"},
        {"too many stages", replaced(kValid, "[[stages]]\nkind = \"checkpoint\"\nat = 60\n", repeated(stage, 41)),
         "lv.toml:16: stages: at most 40 entries, got 43"},
        {"too much traffic", replaced(kValid, traffic, repeated(traffic, 41)),
         "lv.toml:33: traffic: at most 40 entries, got 41"},
        {"too many waypoints", replaced(kValid, "waypoints = [[-2, 20], [-2, 180]]", waypoints),
         "lv.toml:36: traffic[0].waypoints: at most 32 points, got 33"},
    };
    for (const Case& c : cases) {
        auto r = loadLevelText(c.text, "lv.toml");
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.error, c.expected) << c.what;
    }
    // A name's limit is in characters: 40 umlauts (80 bytes) load, 41 do not.
    std::string umlauts;
    // Each of these letters takes two bytes in UTF-8, so a limit counted in bytes would refuse
    // this name.
    for (int i = 0; i < 40; ++i) umlauts += "\u00e4";
    auto named = loadLevelText(replaced(kValid, "name = \"Test Run\"", "name = \"" + umlauts + "\""), "lv.toml");
    ASSERT_TRUE(named) << named.error;
    EXPECT_EQ(named.level->name, umlauts);
    // The extra letter is a single byte; the name is now 81 bytes but 41 characters, and the count
    // of characters is what the message must go by.
    auto longer = loadLevelText(replaced(kValid, "name = \"Test Run\"", "name = \"" + umlauts + "a\""), "lv.toml");
    EXPECT_EQ(longer.error, "lv.toml:1: name: longer than 40 characters");
    // At the limits a level still loads, its water checked along the whole route.
    auto r = loadLevelText(replaced(kValid, route, straightRoute(200, 45.0f, -4900)), "lv.toml");
    ASSERT_TRUE(r) << r.error;
    // 200 points have 199 gaps of 45 m, 8955 m in all: exactly at the point limit and under the
    // 10000 m one. Starting at z = -4900 makes the road end at 4055 instead of 8955.
    EXPECT_NEAR(r.level->routeRoad().line.length(), 199 * 45.0f, 1.0f);
}

// The syntax case cannot know toml++'s wording; it must still name file and line.
TEST(LevelFile, SyntaxErrorNamesLine) {
    auto r = loadLevelText(replaced(kValid, "levelTime = 90", "levelTime = = 90"), "lv.toml");
    ASSERT_FALSE(r);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and leaves the parser's own words open.
    EXPECT_EQ(r.error.rfind("lv.toml:4: syntax: ", 0), 0u) << r.error;
}

TEST(LevelFile, UnreadableFile) {
    auto r = content::loadLevelFile("/nonexistent/level.toml");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "/nonexistent/level.toml:0: file: cannot be read");
}

TEST(LevelFile, EveryShippedLevelLoads) {
    // insert() reports false in second when the name is already there, which is how duplicates are
    // caught.
    std::set<std::string> names;
    // The time of day is used directly as the row, so its three values must convert to 0, 1 and 2.
    // Another value would need another row.
    int times[3][2] = {};  // by time of day, then town
    for (int n = 1; n <= 20; ++n) {
        auto r = content::loadLevelFile(content::levelFilePath(n));
        ASSERT_TRUE(r) << r.error;
        const LevelFile& L = *r.level;
        EXPECT_EQ(L.level, n);
        EXPECT_EQ(L.town, n <= 10 ? content::Town::Suburb : content::Town::Harbour);
        EXPECT_TRUE(names.insert(L.name).second) << "two levels named " << L.name;
        // The comparison gives the column: 0 for the suburb, 1 for the harbour.
        ++times[int(L.timeOfDay)][L.town == content::Town::Harbour];
        // Every level warns before its stops, and the countdown leaves a careful driver room.
        EXPECT_FALSE(L.warnings.empty()) << n;
        // Stricter than the loader, which only refuses a time below the minimum. A route with a
        // minimum of 100 s needs 130 s on the clock here.
        EXPECT_GE(L.levelTime, L.minimumTime() * 1.3f) << n;
        // Nothing scripted may drive through the start or a stop bay: the held bus would be hit.
        std::vector<content::Pose> held = {L.start};
        // Checkpoints are left out, so a patrol may pass through one; only the start and the
        // station stops are kept clear.
        for (const auto& st : L.stages)
            if (st.kind == StageKind::Station) held.push_back(st.stop);
        // Distance is measured to the whole path through the waypoints, so a patrol that merely
        // crosses a bay between two of them is caught too.
        for (const auto& p : L.traffic) {
            content::Polyline path(p.waypoints);
            for (const content::Pose& h : held)
                for (float along = -8.0f; along <= 8.0f; along += 2.0f) {
                    // Nine samples, 2 m apart, cover the bay from 8 m behind the stop to 8 m ahead
                    // along its heading. For a stop at (-2, 120) with heading 0 they run from z =
                    // 112 to z = 128, and each must be more than 3.5 m from the path.
                    glm::vec2 at = h.position + content::headingDir(h.heading) * along;
                    EXPECT_GT(path.project(at).distance, 3.5f)
                        << "level " << n << " patrol near " << at.x << "," << at.y;
                }
        }
    }
    // Each town is seen in the morning, at noon and in the evening.
    for (auto& t : times) EXPECT_TRUE(t[0] >= 2 && t[1] >= 2) << t[0] << " " << t[1];
}

// The levels grow: the first is short and gentle, later ones add every hazard.
TEST(LevelFile, ShippedLevelsGrow) {
    auto first = content::loadLevelFile(content::levelFilePath(1));
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first.level->stationCount(), 2);
    // The empty check comes first because traffic[0] does not exist in an empty list. Only the
    // first entry's kind is looked at.
    EXPECT_TRUE(first.level->traffic.empty() || first.level->traffic[0].kind == content::VehicleKind::Pedestrian);
    EXPECT_TRUE(first.level->trains.empty());
    // The last level of each town must hold everything its town has to offer.
    for (int n : {10, 20}) {
        auto r = content::loadLevelFile(content::levelFilePath(n));
        ASSERT_TRUE(r) << r.error;
        const LevelFile& L = *r.level;
        std::set<Passengers> kinds;
        for (const auto& s : L.stages)
            if (s.kind == StageKind::Station) kinds.insert(s.passengers);
        // A set drops repeats, so 4 means that none, boarding, alighting and combined each occur
        // at some station.
        EXPECT_EQ(kinds.size(), 4u) << n;
        EXPECT_FALSE(L.trains.empty());
        EXPECT_FALSE(L.water.empty());
        EXPECT_FALSE(L.barriers.empty());
        EXPECT_GE(L.traffic.size(), 3u);
        EXPECT_GT(L.routeDistance(), 4.0f * first.level->routeDistance());
    }
}

// Random byte damage to a valid file gives a level or a message, never a crash or a hang.
TEST(LevelFile, MutatedFilesNeverCrash) {
    // A fixed seed makes each run apply the same damage, so a failure can be repeated. It must not
    // be 0: the shifts and xors below would then return 0 for ever.
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const std::string base = kValid;
    // Characters that carry meaning in TOML, plus digits and letters from numbers and words such
    // as inf and nan, so that many edits get past the first byte check and reach deeper parsing.
    const char alphabet[] = "[]{}=,.\"'\n#-+0123456789eE_ atfinx";
    // File, line, a field without a colon, then some text. There is no end anchor, so a message
    // may go on over further lines.
    std::regex shape("^lv\\.toml:[0-9]+: [^:]+: .+");
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        // One to four edits, each made on the result of the one before.
        int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t pos = next() % text.size();
            // Three kinds of damage: any byte at all, which can break the UTF-8; a character from
            // the alphabet; or a cut of 1 to 8 bytes, which erase() shortens at the end of the
            // text.
            switch (next() % 3) {
                case 0: text[pos] = char(next() % 256); break;
                // The - 1 leaves out the string's closing zero byte.
                case 1: text[pos] = alphabet[next() % (sizeof alphabet - 1)]; break;
                default: text.erase(pos, 1 + next() % 8); break;
            }
            // The next edit takes a remainder by text.size(), which must not be 0.
            if (text.empty()) text = "x";
        }
        auto r = loadLevelText(text, "lv.toml");
        // A damaged text that still loads is fine; only a refusal is checked further, for the
        // shape of its message.
        if (!r) {
            ++rejected;
            EXPECT_TRUE(std::regex_search(r.error, shape)) << r.error;
        }
    }
    // Guards the test itself: if fewer than about a third of the 3000 texts were refused, the
    // edits would hardly be exercising the error paths.
    EXPECT_GT(rejected, 1000);
}

}  // namespace
