// SPDX-License-Identifier: GPL-2.0-or-later
// Two programs write one settings file, each its own session and style, over and over, while one
// of them is killed at random moments and started again. After every kill the file is read:
// it must be whole, and hold at least the last change each writer saw succeed.
//
//   bench_settings_kills [kills] [sessions of padding]
//
// Prints the number of kills, writes, failed writes, the checks that found a lost change or a
// damaged file, and the copies left behind.
#include "ini_file.h"
#include "settings.h"

#include "temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Writer {
    const char* Name;
    pid_t Pid = -1;
    int Report = -1;    // the read end of what the writer reports
    long Confirmed = 0; // the last value the writer saw written
    long Writes = 0;
    long Failures = 0;
};

// The child: writes value after value; reports each one once it is written, or -1 on a failure.
[[noreturn]] void Write(const std::string& dir, const char* name, long first, int report) {
    ivok::TSettings store;
    store.OpenSettings(dir);
    for (long value = first;; ++value) {
        const std::string n = std::to_string(value);
        long answer = value;
        try {
            store.WriteConfigParam(std::string("C_") + name,
                                   {"", std::string(name) + ".example", n, name, "", "S_x", n});
            ivok::TStyleParam style;
            style.Font = n;
            store.WriteStyleParam(std::string("S_") + name, style);
        } catch (const std::exception&) {
            answer = -1;
        }
        if (::write(report, &answer, sizeof answer) != sizeof answer) {
            ::_exit(1);
        }
    }
}

void Start(Writer& w, const std::string& dir) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const long first = w.Confirmed + 1;
    w.Pid = ::fork();
    if (w.Pid == 0) {
        ::close(fds[0]);
        Write(dir, w.Name, first, fds[1]);
    }
    ::close(fds[1]);
    w.Report = fds[0];
}

// Takes every report the writer has sent; with `all`, up to its end.
void Drain(Writer& w, bool all) {
    if (!all) {
        ::fcntl(w.Report, F_SETFL, O_NONBLOCK);
    }
    long value = 0;
    while (::read(w.Report, &value, sizeof value) == sizeof value) {
        if (value < 0) {
            ++w.Failures;
        } else {
            ++w.Writes;
            w.Confirmed = value;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
    const int padding = argc > 2 ? std::atoi(argv[2]) : 300;
    const std::string dir = ivok::test::MakeTempFolder("ivok-kills");
    ivok::test::UseAsConfigHome(dir);
    {
        std::ofstream out(dir + "/SETTINGS.OCF");
        out << "[Main]\nAutorun=no\n";
        for (int i = 0; i < padding; ++i) {
            out << "[C_pad" << i << "]\nServer=host" << i << "\nPort=4000\nLogin=u" << i << "\n";
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    Writer writers[2] = {{"A"}, {"B"}};
    for (Writer& w : writers) {
        Start(w, dir);
    }
    std::mt19937 random(7);
    long lost = 0;
    long damaged = 0;
    for (int k = 0; k < kills; ++k) {
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        Writer& victim = writers[random() % 2];
        ::kill(victim.Pid, SIGKILL);
        ::waitpid(victim.Pid, nullptr, 0);
        Drain(victim, true);
        ::close(victim.Report);
        Drain(writers[0].Pid == victim.Pid ? writers[1] : writers[0], false);
        // What each writer saw succeed must be in the file, whole.
        ivok::TSettings reader;
        reader.OpenSettings(dir);
        for (const Writer& w : writers) {
            ivok::TConfigParam session;
            reader.ReadConfigParam(session, std::string("C_") + w.Name);
            const long port = std::atol(session.Port.c_str());
            if (w.Confirmed > 0 && (session.Server != std::string(w.Name) + ".example" ||
                                    session.BootCmd != session.Port)) {
                ++damaged;
            } else if (port < w.Confirmed) {
                ++lost;
            }
        }
        if (reader.File_().ReadString("Main", "Autorun", "") != "no" ||
            reader.File_().ReadString("C_pad0", "Server", "") != "host0") {
            ++damaged;
        }
        Start(victim, dir);
    }
    for (Writer& w : writers) {
        ::kill(w.Pid, SIGKILL);
        ::waitpid(w.Pid, nullptr, 0);
        Drain(w, true);
    }
    // One more write removes what the killed writes left.
    ivok::TSettings last;
    last.OpenSettings(dir);
    last.WriteConfigParam("C_last", {"", "h", "1", "", "", "", ""});
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        leftovers += entry.path().filename().string().find(".saving-") != std::string::npos;
    }
    std::printf("kills %d, writes A %ld B %ld, failed writes %ld, lost changes %ld, damaged %ld, "
                "copies left %d\n",
                kills, writers[0].Writes, writers[1].Writes,
                writers[0].Failures + writers[1].Failures, lost, damaged, leftovers);
    std::filesystem::remove_all(dir);
    return (lost + damaged + writers[0].Failures + writers[1].Failures) == 0 ? 0 : 1;
}
