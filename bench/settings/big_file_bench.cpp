// SPDX-License-Identifier: GPL-2.0-or-later
// A settings file of many megabytes (50 by default): the time of each step of a run, as the
// program takes them, and the process's peak memory above what it held before the first read.
//
//   bench_settings_big [megabytes]
//
// The file holds sessions of six keys each, like a hand-kept file that grew over the years.
#include "settings.h"

#include "temp_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Scans the process status for the VmHWM line, the highest resident size so far. The number starts
// after the six characters of the label; strtol skips the blanks and stops at the unit, kB.
long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    // No such line, or the status could not be opened.
    return -1;
}

// Lowers the peak mark to what the process holds now.
void ResetPeak() {
    // The temporary stream is flushed and closed at the end of this statement, so the mark is down
    // before the caller reads it.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    // Needs at least 1: with 0 no session is written, and the last one asked for below would be
    // C_-1.
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
    const std::string dir = ivok::test::MakeTempFolder("ivok-big");
    ivok::test::UseAsConfigHome(dir);
    const std::string path = dir + "/SETTINGS.OCF";
    long sessions = 0;
    {
        // The block closes the stream, so the whole file is on disk before its size is taken.
        std::ofstream out(path, std::ios::binary);
        out << "[Main]\r\nDefaultConfiguration=C_0\r\nAutorun=no\r\nAllConfigurations=C_0\r\n";
        const long bytes = megabytes * 1024 * 1024;
        // The header is not counted and the last section is written whole, so the file ends
        // slightly above the target: 50 gives at least 52,428,800 bytes.
        for (long written = 0; written < bytes; ++sessions) {
            const std::string n = std::to_string(sessions);
            // The doubled backslash puts a backslash and an n into the file, which keeps BootCmd
            // on one line.
            const std::string section = "[C_" + n + "]\r\nServer=host" + n +
                                        ".example\r\nPort=4000\r\nLogin=user" + n +
                                        "\r\nPassword=\r\nStyle=S_Default\r\nBootCmd=join room" +
                                        n + "\\nsay hi $LOGIN\r\n";
            out << section;
            written += static_cast<long>(section.size());
        }
    }
    const auto fileSize = static_cast<double>(std::filesystem::file_size(path));
    ResetPeak();
    // Taken after the file is written, so building it does not count towards the store's memory.
    const long before = PeakKilobytes();

    auto t = std::chrono::steady_clock::now();
    ivok::TSettings store;
    store.OpenSettings(dir);
    store.CheckFiles();
    ivok::TMainParam main;
    store.ReadMainParam(main);
    ivok::TConfigParam config;
    // Each read supplies the name for the next: main names the session, the session names its
    // style.
    store.ReadConfigParam(config, main.DefaultConfiguration);
    ivok::TStyleParam style;
    store.ReadStyleParam(style, config.Style);
    const double start = Seconds(t);
    const long afterStart = PeakKilobytes();

    t = std::chrono::steady_clock::now();
    // Sessions count from 0, so this is the section at the very end of the file.
    store.ReadConfigParam(config, "C_" + std::to_string(sessions - 1));
    store.ReadStyleParam(style, config.Style);
    const double lastSession = Seconds(t);

    t = std::chrono::steady_clock::now();
    main.AutoLog = true;
    store.WriteMainParam(main);
    const double optionsOk = Seconds(t);

    t = std::chrono::steady_clock::now();
    {
        // A second store changes the same file, so the first one next writes to a file it did not
        // change last.
        ivok::TSettings positions;
        positions.OpenSettings(dir);
        positions.WritePositions({10, 20, 200, 300}, {1, 2, 3, 4});
    }
    // Flipped, so the value differs from the one held before and there is a change to write.
    main.LoginWin = !main.LoginWin;
    store.WriteMainParam(main);
    const double close = Seconds(t);
    // The mark was not lowered since the start, so this covers the start too and is never below
    // afterStart.
    const long afterClose = PeakKilobytes();

    std::printf("file                      %8.1f MB (%ld sessions)\n", fileSize / 1048576.0,
                sessions);
    std::printf("start (check, main, session, style) %7.3f s\n", start);
    std::printf("the last session and its style      %7.3f s\n", lastSession);
    std::printf("options OK (one key)                 %7.3f s\n", optionsOk);
    std::printf("close (positions, preferences)       %7.3f s\n", close);
    // Kilobytes in, megabytes out: a growth of 102400 prints 100.0 MB, about 2.00 times a 50 MB
    // file.
    std::printf("peak memory after start    %8.1f MB (%.2f x the file)\n",
                static_cast<double>(afterStart - before) / 1024.0,
                static_cast<double>(afterStart - before) * 1024.0 / fileSize);
    std::printf("peak memory over the run   %8.1f MB (%.2f x the file)\n",
                static_cast<double>(afterClose - before) / 1024.0,
                static_cast<double>(afterClose - before) * 1024.0 / fileSize);
    std::filesystem::remove_all(dir);
    return 0;
}
