// Window benchmark: a scripted 60 s drive through a level-sized scene in a real window.
// Reports frame-time median and 99th percentile, time to the first frame and peak memory.
// Usage: qv_bench_window [--seconds S] [--out FILE] [--png FILE] [--scene NAME] [--level N] [--msaa N]
//                        [--quality auto|low|medium|high]
#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/window/BenchCity.h"
#include "demos/BuiltinScenes.h"
#include "content/scenes/LevelScenes.h"
#include "game/frontend/LevelSelection.h"
#include "game/services/ServiceSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/Png.h"
#include "engine/platform/TtfGlyphs.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/Registry.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since this process was started by the kernel (covers loading the program too).
double secondsSinceExec() {
    // Field 22 of /proc/self/stat is the process start time in clock ticks since boot, so the age
    // of the process is time since boot minus that value. Returns -1 when the file can't be read
    // or has no closing bracket.
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    // The second field is the program name in brackets and may itself hold spaces or brackets, so
    // the search is for the last ')' and fields are split after it.
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    // The text after ") " starts at field 3, hence the count from 3; each pass reads one word and
    // the last one is the start time.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start = std::stoull(field);
    // CLOCK_BOOTTIME counts time spent suspended, as the kernel's start time does. CLOCK_MONOTONIC
    // would come out short on a machine that has slept.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // The start time is whole ticks, so at 100 ticks a second the result is good to about 0.01 s,
    // even though it prints with three decimals.
    return now.tv_sec + now.tv_nsec * 1e-9 - double(start) / sysconf(_SC_CLK_TCK);
}

// Finds the first line that begins with key and returns what follows its first colon, or the whole
// line when it has none. A file that can't be opened and a key that isn't found both give "?", so
// the report still prints.
std::string firstLine(const char* file, const char* key) {
    std::ifstream f(file);
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key, 0) == 0) {
            auto c = line.find(':');
            std::string v = c == std::string::npos ? line : line.substr(c + 1);
            // A value of nothing but blanks gives npos here, which makes erase clear the string.
            v.erase(0, v.find_first_not_of(" \t"));
            return v;
        }
    return "?";
}

// Interpolates between the two nearest ranks: for 10, 20, 30, 40 and p = 0.5, idx is 1.5 and the
// result 20 + 10 * 0.5 = 25. The vector is taken by value because sorting the caller's would lose
// the frame order that main needs to name the worst frame. p must lie in 0..1.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double idx = p * (v.size() - 1);
    auto lo = static_cast<std::size_t>(idx);
    // At p = 1, or with a single sample, lo is already the last index, so hi is held there.
    std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (idx - lo);
}

}  // namespace

// Exit codes: 0 for a finished run, 1 when the window can't open or the report file can't be
// written, 2 for bad arguments or an unknown scene, 77 when there is no display.
int main(int argc, char** argv) {
    // Taken before anything else, so the time to the first frame includes argument parsing and
    // video start-up.
    auto mainStart = Clock::now();
    double seconds = 60.0;
    int msaa = 4;
    std::string out, png, sceneName;
    int level = 0;
    engine::Quality quality = engine::Quality::Auto;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the option's value, so the loop's own ++i then lands on the next option.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seconds") seconds = std::stod(next());
        else if (a == "--out") out = next();
        else if (a == "--png") png = next();
        else if (a == "--scene") sceneName = next();
        else if (a == "--level") level = std::stoi(next());
        else if (a == "--msaa") msaa = std::stoi(next());
        else if (auto q = a == "--quality" ? engine::parseQuality(next()) : std::nullopt) quality = *q;
        else {
            // Also reached by --quality with a word parseQuality rejects: the empty optional fails
            // the last else-if and falls through to here.
            std::fprintf(stderr,
                         "usage: %s [--seconds S] [--out FILE] [--png FILE] [--scene NAME] [--level N] [--msaa N] "
                         "[--quality auto|low|medium|high]\n",
                         argv[0]);
            return 2;
        }
    }
    namespace pf = engine::platform;
    std::string error;
    if (!pf::initVideo(error)) {
        std::fprintf(stderr, "bench: no display: %s\n", error.c_str());
        return 77;
    }
    pf::WindowConfig wc;
    wc.title = "Quorvant benchmark";
    wc.vsync = false;  // measure the work, not the display's refresh
    wc.msaaSamples = msaa;
    auto window = pf::SdlWindow::open(wc, error);
    auto windowOpen = Clock::now();
    if (!window) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    // Declared outside the block so the result outlives it. The block ends the life of the engine,
    // and of the renderer and input backends given to it, while the window they were built on is
    // still open.
    int code = 0;
    {
        game::resetStatics();
        // Fixed 1/60 s steps: every run drives exactly the same route, whatever the frame cost.
        engine::Engine eng({.headless = true});
        pf::SdlWindow* w = window.get();
        auto renderer =
            std::make_unique<engine::gl::GlRenderer>([w] { return w->drawableSize(); }, pf::openTtfGlyphs());
        // Ownership moves to the engine on the next line; this plain pointer is kept for the
        // quality, scale, capture and stats calls, and must not be used once eng is gone.
        engine::gl::GlRenderer* gl = renderer.get();
        eng.setRenderBackend(std::move(renderer));
        // Both values are kept, because the report prints the quality in use beside the one asked
        // for.
        const engine::Quality resolved = engine::resolveQuality(quality, engine::gl::softwareRenderer());
        engine::RenderScaleGovernor governor(resolved);
        gl->setQuality(resolved);
        gl->setRenderScale(governor.scale());
        eng.setInputBackend(std::make_unique<pf::SdlInput>(window->handle()));
        bench::CityStats city;
        // The builder writes its counts through the reference; with any other scene they stay
        // zero, and the report leaves them out.
        eng.registerScene(bench::kBenchCity, [&city](engine::Scene& s) { city = bench::buildCity(s); });
        content::registerBuiltinScenes(eng, false);
        std::string name = sceneName.empty() ? bench::kBenchCity : sceneName;
        // A shipped level with its HUD, driven by the autopilot, instead of the city.
        std::unique_ptr<game::InstalledServices> services;
        // --level wins over --scene, since name is overwritten below. services is declared outside
        // this branch so that it lives through the whole run, and after eng so that it is
        // destroyed first.
        if (level > 0) {
            services = game::installServices(eng, {.settingsFile = std::string(QV_CONTENT_DIR) + "/settings.toml",
                                                   .dataDir = std::filesystem::temp_directory_path(),
                                                   .adverts = game::AdvertKind::Scripted});
            content::registerLevelScenes(eng, {.autopilot = true});
            game::LevelSelection::level = level;
            name = game::levels::sceneFor(level);
        }
        if (!eng.hasScene(name)) {
            std::fprintf(stderr, "bench: no scene '%s'\n", name.c_str());
            return 2;
        }
        auto rendererReady = Clock::now();
        eng.loadSceneNow(name);
        auto sceneBuilt = Clock::now();

        // A count of steps, not a time limit: 60 s is 3600 frames, and at 33 ms each the run takes
        // about two minutes of real time.
        int frames = static_cast<int>(seconds * 60.0);
        std::vector<double> ms;
        ms.reserve(frames);
        double firstFrameExec = 0, firstFrameMain = 0;
        char phases[256] = "";
        engine::gl::RenderStats stats;
        double scaleSum = 0;
        float lowestScale = 1.0f;
        // Process CPU per frame, every thread: on a busy machine a long wall-clock frame may only
        // have waited for a core, a long CPU frame is work (a shader compiled, a texture painted).
        std::vector<double> cpuMs;
        cpuMs.reserve(frames);
        auto cpuNow = [] {
            timespec ts{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
            return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
        };
        // Capture comes before the swap because the back buffer's contents are undefined after it.
        // The swap comes before t1, so presenting counts towards the frame time.
        for (int f = 0; f < frames && !eng.quitRequested(); ++f) {
            double c0 = cpuNow();
            auto t0 = Clock::now();
            eng.frame();
            // Frame 90, or the last one of a shorter run: with --seconds 1 that is min(59, 90) =
            // 59. The capture and PNG write fall inside this frame's timing. A failure is reported
            // but leaves the exit code alone.
            if (!png.empty() && f == std::min(frames - 1, 90)) {
                if (auto img = gl->capture(); !img || !engine::writePng(*img, png))
                    std::fprintf(stderr, "bench: could not write %s\n", png.c_str());
            }
            window->swap();
            auto t1 = Clock::now();
            // The governor sees the frame just finished, so a new scale takes effect from the next
            // one.
            governor.frame(std::chrono::duration<double>(t1 - t0).count());
            gl->setRenderScale(governor.scale());
            scaleSum += governor.scale();
            lowestScale = std::min(lowestScale, governor.scale());
            // The first frame carries the start-up cost and is reported apart from the rest. It is
            // not stored, so ms[i] and cpuMs[i] belong to frame i + 1.
            if (f == 0) {
                firstFrameExec = secondsSinceExec();
                firstFrameMain = std::chrono::duration<double>(t1 - mainStart).count();
                auto since = [&](Clock::time_point a, Clock::time_point b) {
                    return std::chrono::duration<double>(b - a).count();
                };
                // Each phase starts where the one before ended, so the four add up to
                // firstFrameMain. The renderer phase also covers scene registration and, with
                // --level, the game services.
                std::snprintf(phases, sizeof phases,
                              "window %.3f s, renderer %.3f s, scene %.3f s, first frame drawn %.3f s",
                              since(mainStart, windowOpen), since(windowOpen, rendererReady),
                              since(rendererReady, sceneBuilt), since(sceneBuilt, t1));
            } else {
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // CPU time is summed over threads and can exceed the wall time: four threads busy
                // for 10 ms give 40 ms.
                cpuMs.push_back(cpuNow() - c0);
            }
            // The counters come from one frame halfway through the run, not from an average.
            if (f == frames / 2) stats = gl->stats();
        }
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        double medianMs = percentile(ms, 0.5), p99 = percentile(ms, 0.99),
               worst = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
        // A hitch in play, not the start-up: the worst frame after the first second, and where.
        auto late = ms.size() > 60 ? std::max_element(ms.begin() + 59, ms.end()) : ms.end();
        double worstLate = late == ms.end() ? 0 : *late;
        // Index 59, where the search starts, is frame 60, the first after one second; adding 1
        // turns an index back into a frame number. With 60 samples or fewer there is nothing to
        // search, and the report shows 0 ms at frame -1.
        long worstLateFrame = late == ms.end() ? -1 : long(late - ms.begin()) + 1;
        auto cpuLate = cpuMs.size() > 60 ? std::max_element(cpuMs.begin() + 59, cpuMs.end()) : cpuMs.end();
        double worstCpu = cpuLate == cpuMs.end() ? 0 : *cpuLate;
        long worstCpuFrame = cpuLate == cpuMs.end() ? -1 : long(cpuLate - cpuMs.begin()) + 1;
        // The first ten seconds on their own: a level's opening panels and first stop.
        std::vector<double> first10(ms.begin(), ms.begin() + long(std::min<std::size_t>(ms.size(), 600)));
        utsname un{};
        uname(&un);

        std::ostringstream r;
        // Shared by the formatted lines below. snprintf cuts text that doesn't fit, so a longer
        // format may need a bigger buffer.
        char line[320];
        r << "# Window benchmark (qv_bench_window, scripts/bench-window.sh)\n";
        char date[64];
        std::time_t now = std::time(nullptr);
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
        r << "date:            " << date << "\n";
        r << "machine:         " << firstLine("/proc/cpuinfo", "model name") << ", " << sysconf(_SC_NPROCESSORS_ONLN)
          << " cores, " << firstLine("/proc/meminfo", "MemTotal") << " RAM, " << un.sysname << " " << un.release
          << "\n";
        r << "load average:    " << firstLine("/proc/loadavg", "")
          << " (at the end; other work on the machine slows the software rasteriser)\n";
        r << "gl:              " << engine::gl::GlRenderer::contextDescription() << "\n";
        glm::ivec2 ds = window->drawableSize();
        r << "window:          " << ds.x << "x" << ds.y << ", msaa " << window->msaaSamples() << "x, vsync off\n";
        const char* threads = std::getenv("LP_NUM_THREADS");
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        // Counts the CPUs this process may run on, which taskset or a container can make fewer
        // than the online cores printed above; -1 means the query failed. LP_NUM_THREADS sets the
        // thread count of Mesa's llvmpipe software rasteriser.
        int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : -1;
        r << "cpus:            " << usable << " usable by the process, LP_NUM_THREADS=" << (threads ? threads : "unset")
          << "\n";
        std::snprintf(line, sizeof line,
                      "quality:         %s (asked %s); 3D at %.2f of the window on average, %.2f at the lowest (range "
                      "%.2f-%.2f); UI at full size\n",
                      engine::qualityName(resolved), engine::qualityName(quality), frames > 0 ? scaleSum / frames : 1.0,
                      lowestScale, governor.floor(), governor.ceiling());
        r << line;
        r << "scene:           " << name;
        if (name == bench::kBenchCity)
            r << " (" << city.objects << " objects, " << city.renderers << " mesh renderers, " << city.movers
              << " moving, " << city.uiElements << " UI elements)";
        r << "\n";
        r << "per frame:       " << stats.drawCalls << " draw calls, " << stats.meshesDrawn << " meshes drawn, "
          << stats.meshesCulled << " culled, " << stats.staticBatches << " static batches, " << stats.uiQuads
          << " UI quads\n";
        // One less than the frames driven, as the first is left out: a full 60 s run shows 3599.
        std::snprintf(line, sizeof line, "frames:          %zu timed (%.0f s of driving at 60 steps/s)\n", ms.size(),
                      seconds);
        r << line;
        std::snprintf(
            line, sizeof line,
            "frame median:    %.2f ms\nframe p99:       %.2f ms   (target <= 16.7 ms)\nframe worst:     %.2f ms\n",
            medianMs, p99, worst);
        r << line;
        std::snprintf(line, sizeof line,
                      "worst after 1 s: %.2f ms at frame %ld   (target <= 50 ms)\nfirst 10 s p99:  %.2f ms\n",
                      worstLate, worstLateFrame, percentile(first10, 0.99));
        r << line;
        std::snprintf(line, sizeof line,
                      "frame CPU:       median %.2f ms, p99 %.2f ms, worst after 1 s %.2f ms at frame %ld (process, "
                      "all threads)\n",
                      percentile(cpuMs, 0.5), percentile(cpuMs, 0.99), worstCpu, worstCpuFrame);
        r << line;
        std::snprintf(line, sizeof line,
                      "first frame:     %.3f s after exec, %.3f s after main()   (target <= 0.5 s)\n", firstFrameExec,
                      firstFrameMain);
        r << line;
        r << "  of which:      " << phases << "\n";
        // Linux gives ru_maxrss in kilobytes, so 153600 prints as 150.0 MB. It is the peak over
        // the whole process, start-up included.
        std::snprintf(line, sizeof line, "peak memory:     %.1f MB resident   (target <= 150 MB)\n",
                      ru.ru_maxrss / 1024.0);
        r << line;
        // Printed before the file is tried, so a failed --out still leaves the report on stdout.
        std::fputs(r.str().c_str(), stdout);
        if (!out.empty()) {
            std::ofstream o(out);
            o << r.str();
            if (!o) {
                std::fprintf(stderr, "bench: cannot write %s\n", out.c_str());
                code = 1;
            }
        }
    }
    // The window has to go before the video system it was opened on is shut down.
    window.reset();
    pf::quitVideo();
    return code;
}
