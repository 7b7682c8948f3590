// The quorvant program itself in window mode: it plays with a display and explains itself
// without one.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string err;
};

// Runs the game with the given arguments and this environment minus `drop`.
GameRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& drop) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool skip = false;
        for (const auto& d : drop) skip |= kv.rfind(d + "=", 0) == 0;
        if (!skip) env.push_back(kv);
    }
    std::vector<char*> envp, argv;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::string exe = QV_QUORVANT_EXE;
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipefd[2];
    if (pipe(pipefd) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&fa, pipefd[0]);
    pid_t pid = 0;
    GameRun r;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) return r;
    posix_spawn_file_actions_destroy(&fa);
    close(pipefd[1]);
    char buf[512];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) r.err.append(buf, std::size_t(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string dataDir() {
    auto d = std::filesystem::temp_directory_path() / ("qv_window_app_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d.string();
}

TEST(AppWindowTest, WithoutADisplayItPointsToHeadlessAndFails) {
    std::string dir = dataDir();
    GameRun r = runGame({"--data-dir", dir}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(AppWindowTest, PlaysTheDemoInAWindowAndQuitsCleanly) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run through scripts/with-display.sh";
    std::string dir = dataDir();
    GameRun r = runGame({"--frames", "45", "--data-dir", dir}, {"SDL_AUDIODRIVER"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "prefs.db"));
    std::filesystem::remove_all(dir);
}

}  // namespace
