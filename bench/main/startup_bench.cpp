// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up to the first shown window on a real X display: the client as users start it against
// a fresh settings folder (a first start), a bare Qt program showing one window and a plain Qt
// program showing the kinds of controls the client shows, alternated run by run. Each program is
// started with startup_probe preloaded, which reports the moment its first window has been painted
// and ends it; the time runs from just before the process is spawned. The order of the programs
// turns by one each round. Medians are printed; nothing is asserted.
//
//   Xvfb :77 &  DISPLAY=:77 startup_bench [runs [settings-file|- [client...]]]
//
// With a settings file, the client starts with a copy of it instead of none. Further arguments
// name client programs to start in turn instead of this build's (a build from before a change).
#include "temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kReportFd = 3;
constexpr int kTimeoutMs = 20'000;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct TRun {
    double AppMs = 0;   // spawn to the application object
    double ShownMs = 0; // spawn to the first window painted
    std::string Title;
};

// The environment of a started program: ours, with the probe preloaded and told which window
// to wait for, the X platform and the given folders for settings, keys and caches.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& home,
                                          const std::string& window) {
    static const std::vector<std::string> replaced = {
        "LD_PRELOAD=",      "STARTUP_PROBE_WINDOW=", "QT_QPA_PLATFORM=", "HOME=",
        "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",       "XDG_DATA_HOME="};
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (std::none_of(replaced.begin(), replaced.end(),
                         [&text](const std::string& name) { return text.rfind(name, 0) == 0; })) {
            env.push_back(text);
        }
    }
    env.push_back("LD_PRELOAD=" STARTUP_PROBE);
    env.push_back("STARTUP_PROBE_WINDOW=" + window);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    return env;
}

std::optional<TRun> StartOnce(const std::vector<std::string>& args,
                              const std::filesystem::path& home, const std::string& window) {
    // Both ends above the report descriptor and closed on exec: only the copy made for the
    // child as descriptor 3 stays open in it.
    int made[2];
    if (pipe(made) != 0) {
        return std::nullopt;
    }
    const int pipeFds[2] = {fcntl(made[0], F_DUPFD_CLOEXEC, 10),
                            fcntl(made[1], F_DUPFD_CLOEXEC, 10)};
    close(made[0]);
    close(made[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kReportFd);
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());

    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> envText = ChildEnvironment(home, window);
    std::vector<char*> envp;
    for (std::string& entry : envText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return std::nullopt;
    }

    std::string text;
    pollfd wait{pipeFds[0], POLLIN, 0};
    bool ended = false; // the report closed: the program has ended
    while (poll(&wait, 1, kTimeoutMs) > 0) {
        char buffer[512];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            ended = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (!ended) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);

    long long app = 0;
    long long shown = 0;
    char title[256] = {};
    const std::size_t shownAt = text.find("shown ");
    if (std::sscanf(text.c_str(), "app %lld", &app) != 1 || shownAt == std::string::npos ||
        std::sscanf(text.c_str() + shownAt, "shown %lld %255[^\n]", &shown, title) < 1) {
        std::fprintf(stderr, "%s: no window shown (%s, wait status %d; probe said: %s)\n", argv[0],
                     ended ? "ended" : "timed out", status, text.c_str());
        return std::nullopt;
    }
    return TRun{(app - start) / 1e6, (shown - start) / 1e6, title};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TSeries {
    std::string Name;
    std::string Program;
    bool Client = false; // the client, given a settings folder and waited for by its window
    std::vector<double> App;
    std::vector<double> Shown;
    std::string Title;
    int Failed = 0; // runs that showed no window in time
};

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string settingsArg = argc > 2 ? argv[2] : "-";
    const std::filesystem::path settings = settingsArg == "-" ? "" : settingsArg;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "needs an X display: Xvfb :77 & DISPLAY=:77 %s\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = ivok::test::MakeTempFolder("startup_bench");
    if (root.empty()) {
        return 1;
    }

    std::vector<TSeries> all;
    all.push_back({"bare Qt window", STARTUP_BARE, false, {}, {}, {}});
    all.push_back({"controls window", CONTROLS_BARE, false, {}, {}, {}});
    const std::string start = settings.empty() ? ", first start" : "";
    if (argc > 3) {
        // Other builds of the client, such as one from before a change, in the same run.
        for (int i = 3; i < argc; ++i) {
            all.push_back({"client " + std::to_string(i - 2) + start, argv[i], true, {}, {}, {}});
        }
    } else {
        all.push_back({"ivok" + start, IVOK_PROGRAM, true, {}, {}, {}});
    }
    // One warm-up each so all start from a warm file cache, then alternated, each round
    // starting one further along: in a fixed order the program started right after another
    // came out several ms slower or faster than the same program in another place.
    for (int i = -1; i < runs; ++i) {
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t s = (k + static_cast<std::size_t>(i + 1)) % all.size();
            TSeries& series = all[s];
            // A fresh home each time: without a settings file given, the client finds none, as
            // on its first start.
            const std::filesystem::path home = root / std::to_string(i + 1) / std::to_string(s);
            std::filesystem::create_directories(home / "ivok");
            if (series.Client && !settings.empty()) {
                std::filesystem::copy_file(settings, home / "ivok" / "SETTINGS.OCF");
            }
            const std::vector<std::string> args =
                series.Client ? std::vector<std::string>{series.Program, "--settings-dir",
                                                         (home / "ivok").string()}
                              : std::vector<std::string>{series.Program};
            // The client's main window, which the session picker may beat to the screen.
            const std::optional<TRun> run =
                StartOnce(args, home, series.Client ? "FormIVOKWindow" : "");
            if (!run) {
                ++series.Failed; // told above; the medians are of the runs that showed it
                continue;
            }
            if (i >= 0) {
                series.App.push_back(run->AppMs);
                series.Shown.push_back(run->ShownMs);
                series.Title = run->Title;
                std::printf("%-24s run %2d: application %6.1f ms, first window %6.1f ms\n",
                            series.Name.c_str(), i + 1, run->AppMs, run->ShownMs);
            }
        }
    }
    std::filesystem::remove_all(root);

    // The time to the application object is mostly loading libraries and connecting to the
    // display, which the load of the machine stretches; what follows is the program's own.
    if (all[0].Shown.empty()) {
        std::fprintf(stderr, "the bare window was never shown\n");
        return 1;
    }
    const double bareShown = Median(all[0].Shown);
    std::printf("\nmedians of %d runs (from spawn):\n", runs);
    for (const TSeries& series : all) {
        std::vector<double> own;
        for (std::size_t i = 0; i < series.Shown.size(); ++i) {
            own.push_back(series.Shown[i] - series.App[i]);
        }
        if (series.Shown.empty()) {
            std::printf("  %-24s no run showed its window\n", series.Name.c_str());
            continue;
        }
        std::printf("  %-24s application %6.1f ms, first window %6.1f ms (%5.1f ms after the "
                    "application), %.2f times the bare window  \"%s\"\n",
                    series.Name.c_str(), Median(series.App), Median(series.Shown), Median(own),
                    Median(series.Shown) / bareShown, series.Title.c_str());
        if (series.Failed > 0) {
            std::printf("  %-24s %d runs showed no window within %d s\n", "", series.Failed,
                        kTimeoutMs / 1000);
        }
    }
    return 0;
}
