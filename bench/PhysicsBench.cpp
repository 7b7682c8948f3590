// Cost of one physics step on Bullet in a busy street; median and 99th percentile go to
// bench/results/physics.txt together with the machine they were measured on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastVehicle.h"
#include "game/vehicle/VehicleController.h"
#include "game/Registry.h"

namespace {

using engine::GameObject;
using engine::Scene;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUp = 240;  // long enough for the props to fall asleep
// At 60 steps a second this is one minute of game time.
constexpr int kSamples = 3600;
constexpr int kRepetitions = 3;

struct Street {
    int movers = 0, props = 0, triggers = 0;
};

// All three are in microseconds per step.
struct Figures {
    double median = 0, p99 = 0, mean = 0;
};

// One bus driving circles, `movers` kinematic cars on circular patrols, `props` crates resting on
// the ground and `triggers` trigger volumes spread over the area.
class StreetScene {
public:
    // Loading the scene runs build(), which must have set vehicle_ before the first step(), since
    // drive() uses it unchecked. The callback captures this, so a StreetScene must stay at the
    // address where it was constructed.
    explicit StreetScene(Street st) : st_(st) {
        game::resetStatics();
        engine_.registerScene("Street", [this](Scene& s) { build(s); });
        engine_.loadSceneNow("Street");
        for (int i = 0; i < kWarmUp; ++i) step();
    }
    // The body runs before the members are destroyed, so the statics are reset while engine_ still
    // exists.
    ~StreetScene() { game::resetStatics(); }

    // Moves the cars and sets the bus's controls (not timed), then times one physics step.
    double timedStep() {
        drive();
        auto t0 = std::chrono::steady_clock::now();
        // The physics is stepped directly instead of through engine_.frame(), which keeps the rest
        // of the frame out of the figure.
        engine_.physics()->step(engine_.scene(), kStep);
        auto t1 = std::chrono::steady_clock::now();
        time_ += kStep;
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    }

private:
    void step() {
        drive();
        engine_.physics()->step(engine_.scene(), kStep);
        time_ += kStep;
    }

    void build(Scene& s) {
        GameObject& ground = s.create("Ground");
        ground.addComponent<engine::BoxCollider>().size = {400, 0.2f, 400};
        // The slab is 0.2 m thick, so a centre at -0.1 puts its top at y = 0.
        ground.transform.localPosition = {0, -0.1f, 0};

        bus_ = &s.create("Bus");
        auto& vc = game::VehicleController::equip(*bus_, 1);
        vc.enabled = false;  // the controls are set here directly
        vehicle_ = bus_->getComponent<engine::RaycastVehicle>();

        for (int i = 0; i < st_.movers; ++i) {
            // Cars get no position here; drive() places them before the first physics step.
            GameObject& car = s.create("Car");
            car.addComponent<engine::Rigidbody>().setKinematic(true);
            car.addComponent<engine::BoxCollider>().size = {1.8f, 1.5f, 4.2f};
            cars_.push_back(&car);
        }
        for (int i = 0; i < st_.props; ++i) {
            GameObject& crate = s.create("Crate");
            // Crates stand in rows of 40: x runs from -90 to 85.5 in steps of 4.5, and the integer
            // division i / 40 moves each further row 6 m along z. Half of the 1 m cube is 0.5, so
            // they start touching the ground.
            crate.transform.localPosition = {-90.0f + 4.5f * (i % 40), 0.5f, 60.0f + 6.0f * (i / 40)};
            crate.addComponent<engine::Rigidbody>().mass = 40.0f;
            crate.addComponent<engine::BoxCollider>().size = glm::vec3(1.0f);
        }
        for (int i = 0; i < st_.triggers; ++i) {
            GameObject& volume = s.create("Volume");
            // Volumes are spread evenly by angle over six radii, 20 to 70 m. With 60 of them,
            // number 7 sits at 42 degrees and 30 m. The radii match the cars' circles in drive(),
            // so cars pass through volumes and trigger overlaps begin and end during the run.
            float a = 6.2832f * static_cast<float>(i) / static_cast<float>(std::max(st_.triggers, 1));
            float r = 20.0f + 10.0f * static_cast<float>(i % 6);
            volume.transform.localPosition = {r * std::cos(a), 1.5f, r * std::sin(a)};
            auto& c = volume.addComponent<engine::BoxCollider>();
            c.size = {4, 3, 4};
            c.isTrigger = true;
        }
    }

    void drive() {
        for (std::size_t i = 0; i < cars_.size(); ++i) {
            float r = 20.0f + 10.0f * static_cast<float>(i % 6);
            float w = (i % 2 ? 1.0f : -1.0f) * 10.0f / r;  // 10 m/s along the circle
            // Adding i radians separates cars that share a circle. Cars 0 and 6 both use r = 20
            // and end up about 0.28 rad, or 5.7 m, apart, more than the 4.2 m length. Because i
            // and i + 6 are both odd or both even, they also turn the same way and keep that gap.
            float a = w * time_ + static_cast<float>(i);
            cars_[i]->transform.localPosition = {r * std::cos(a), 0.75f, r * std::sin(a)};
            // A yaw of -a lays the car's long z side along the tangent: at a = 0 the car is on the
            // x axis and its length points along z.
            cars_[i]->transform.setEulerAngles({0, -glm::degrees(a), 0});
        }
        // Full force below 30 km/h and none above holds the bus near that speed. With the constant
        // steering below, it keeps circling.
        float force = vehicle_->speedKmh() < 30.0f ? 9000.0f * 1.5f : 0.0f;
        for (std::size_t i = 0; i < vehicle_->wheels.size(); ++i) {
            // The first two wheels steer and the others drive.
            vehicle_->wheels[i].steering = i < 2 ? 0.25f : 0.0f;
            vehicle_->wheels[i].engineForce = i < 2 ? 0.0f : force;
        }
    }

    Street st_;
    // Owns the scene that bus_, vehicle_ and cars_ point into, so those pointers are good for as
    // long as this member lives.
    engine::Engine engine_{{.headless = true}};
    GameObject* bus_ = nullptr;
    engine::RaycastVehicle* vehicle_ = nullptr;
    std::vector<GameObject*> cars_;
    float time_ = 0.0f;
};

// Takes a copy because it sorts, and needs at least one sample. For 3600 samples the median is
// element 1800 and the 99th percentile is element 3564, which leaves 35 samples above it.
Figures summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    Figures f;
    f.median = us[us.size() / 2];
    f.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    for (double v : us) f.mean += v;
    f.mean /= static_cast<double>(us.size());
    return f;
}

// Keeps the first model name and counts the "processor" lines, one for each logical CPU. If the
// file cannot be read, the result is "unknown processor, 0 logical CPUs".
std::string machine() {
    std::ifstream in("/proc/cpuinfo");
    std::string line, model;
    int cpus = 0;
    while (std::getline(in, line)) {
        // The + 2 steps over the colon and the space after it.
        if (line.rfind("model name", 0) == 0 && model.empty()) model = line.substr(line.find(':') + 2);
        if (line.rfind("processor", 0) == 0) ++cpus;
    }
    std::ostringstream os;
    os << (model.empty() ? "unknown processor" : model) << ", " << cpus << " logical CPUs";
    return os.str();
}

// Every case run so far, rewritten after each one so a partial run still leaves its figures.
std::map<std::string, Figures>& results() {
    // A map keeps its keys sorted, so the report lists cases by name and not in the order they
    // ran.
    static std::map<std::string, Figures> r;
    return r;
}

void writeResults() {
    // Built from the path this source was compiled under, so the report lands beside the source
    // and not beside the binary.
    auto path = std::filesystem::path(__FILE__).parent_path() / "results" / "physics.txt";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << "# Physics step cost on Bullet (one fixed 1/60 s step, microseconds over " << kSamples << " steps after a "
        << kWarmUp << "-step warm-up; best of " << kRepetitions << " runs)\n";
    out << "# machine: " << machine() << "\n";
    std::ifstream load("/proc/loadavg");
    std::string l1, l5, l15;
    load >> l1 >> l5 >> l15;
    out << "# load average while measuring: " << l1 << " " << l5 << " " << l15
        << " (other work on the machine inflates the figures)\n";
    out << "# targets for the street: median <= 100 us, 99th percentile <= 500 us\n";
    char buf[160];
    for (auto& [name, f] : results()) {
        std::snprintf(buf, sizeof buf, "%-40s median %8.1f us   p99 %8.1f us   mean %8.1f us\n", name.c_str(), f.median,
                      f.p99, f.mean);
        out << buf;
    }
}

// The library calls this anew for each repetition, so each one gets its own street and its own
// warm-up.
void BM_PhysicsStep(benchmark::State& state, Street street, const char* name) {
    StreetScene scene(street);
    std::vector<double> samples;
    samples.reserve(kSamples);
    for (auto _ : state) {
        double us = scene.timedStep();
        samples.push_back(us);
        // Manual time is given in seconds, hence the factor from microseconds.
        state.SetIterationTime(us * 1e-6);
    }
    Figures f = summarise(samples);
    state.counters["median_us"] = f.median;
    state.counters["p99_us"] = f.p99;
    // Best of the repetitions: the machine's other work only ever adds time.
    auto it = results().find(name);
    // The median decides, and the figures are replaced as a set, so the stored p99 and mean come
    // from the same run as the median.
    if (it == results().end() || f.median < it->second.median) results()[name] = f;
    writeResults();
}

BENCHMARK_CAPTURE(BM_PhysicsStep, BusAlone, Street{0, 0, 0}, "bus alone")
    ->UseManualTime()
    ->Iterations(kSamples)
    ->Repetitions(kRepetitions);
// The label is also the key in results() and repeats the counts by hand, so it must change
// together with the Street values.
BENCHMARK_CAPTURE(BM_PhysicsStep, Street, Street{30, 40, 60}, "bus + 30 kinematic + 40 props + 60 triggers")
    ->UseManualTime()
    ->Iterations(kSamples)
    ->Repetitions(kRepetitions);

}  // namespace
