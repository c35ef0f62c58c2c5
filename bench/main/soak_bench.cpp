// SPDX-License-Identifier: GPL-2.0-or-later
// A day-long session compressed: the real client (offscreen) receives 2 million lines from a
// server process on 127.0.0.1 while away, so the away window collects every tenth line (the
// tells); a clear-screen comes halfway. The client's resident memory (VmRSS) is sampled every
// 100 000 lines; at the end the session log is written and checked to hold every line, in
// order.
//
//   QT_QPA_PLATFORM=offscreen soak_bench [lines]
#include "away.h"
#include "event_wait.h"
#include "ivok.h"
#include "name.h"
#include "raw_socket.h"
#include "select.h"
#include "who_table.h"
#include "widget_text.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSampleEvery = 100000;

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atol(line.c_str() + key.size());
        }
    }
    return -1;
}

// Every burst line ends with "#<number>", so both the window and the log tell where they are.
std::string BurstLine(int i) {
    const std::string stamp =
        "12:" + std::to_string(10 + (i / 60) % 50) + ":" + std::to_string(10 + i % 50) + " ";
    switch (i % 10) {
    case 0:
        return stamp + "<Qel> bob tells you: are you there? #" + std::to_string(i);
    case 3:
        return stamp + "<Qel> * carl yawns #" + std::to_string(i);
    case 7:
        return stamp + "<dave> ordinary talk in the hall, for everybody #" + std::to_string(i);
    default:
        return stamp + "<bob> a line of talk in the hall #" + std::to_string(i);
    }
}

std::string WhoTable() {
    return ivok::test::WhoTable({{"ann"}, {"bob"}, {"carl"}, {"dave"}});
}

// The server, in a process of its own so the client's memory is measured alone. Lines are made
// as they are sent: the server holds one read's worth at a time.
[[noreturn]] void Serve(int listener, int lines) {
    const int fd = accept(listener, nullptr, nullptr);
    std::string received;
    // The rest of a who table's block is the table's: the burst starts after the boot command.
    ivok::test::TScriptedLogin login;
    login.WhoTable = WhoTable();
    login.BootCommand = "say hello";
    ivok::test::RunScript(fd, received, ivok::test::LoginScript(login));
    ivok::test::SendAll(fd, "<Qel> You are away\r\n");
    std::string chunk;
    for (int i = 0; i < lines; ++i) {
        if (i == lines / 2) {
            chunk += "\x1b[2J\x1b[0;0H\r\n";
        }
        chunk += BurstLine(i) + "\r\n";
        if (chunk.size() > 16000) {
            ivok::test::SendAll(fd, chunk);
            chunk.clear();
        }
    }
    ivok::test::SendAll(fd, chunk);
    // Until the client goes.
    char buffer[4096];
    while (recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    close(fd);
    _exit(0);
}

// The number after the last "#" of a line, or -1.
long LineNumber(const std::string& line) {
    const std::size_t hash = line.rfind('#');
    if (hash == std::string::npos || hash + 1 >= line.size()) {
        return -1;
    }
    char* end = nullptr;
    const long n = std::strtol(line.c_str() + hash + 1, &end, 10);
    return (*end == '\0' || *end == '\r') ? n : -1;
}

struct TLogCheck {
    long Lines = 0;
    long Numbered = 0;
    bool InOrder = true;
};

TLogCheck CheckLog(const std::string& path, int expected) {
    TLogCheck check;
    std::ifstream log(path, std::ios::binary);
    std::string line;
    long next = 0;
    while (std::getline(log, line)) {
        ++check.Lines;
        const long n = LineNumber(line);
        if (n < 0) {
            continue;
        }
        ++check.Numbered;
        if (n != next && check.InOrder) {
            check.InOrder = false;
            std::printf("log: line %ld is number %ld where %ld was due\n", check.Lines, n, next);
        }
        next = n + 1;
    }
    check.InOrder = check.InOrder && next == expected && check.Numbered == expected;
    return check;
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 2000000;
    int port = 0;
    const int listener = ivok::test::ListenOnLoopback(port);
    const pid_t server = fork();
    if (server == 0) {
        Serve(listener, lines);
    }
    close(listener);

    QApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir cache;
    setenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()).constData(), 1);
    {
        QFile settings(dir.filePath("SETTINGS.OCF"));
        settings.open(QIODevice::WriteOnly);
        settings.write(QString("[Main]\r\nDefaultConfiguration=C_Soak\r\nAutorun=yes\r\n"
                               "AwayWin=yes\r\nAutoLog=yes\r\nPositionIVOK=0,0,800,500\r\n"
                               "[C_Soak]\r\nServer=127.0.0.1\r\nPort=%1\r\nLogin=ann\r\n"
                               "Password=secret\r\nStyle=S_Soak\r\nBootCmd=say hello\r\n"
                               "[S_Soak]\r\nFont=Terminal\r\nServer=0xFF0000,9,b\r\n"
                               "Me=0x0000FF,10,i\r\n")
                           .arg(port)
                           .toUtf8());
    }
    const long startKb = StatusKb("VmRSS");
    auto* form = new ivok::TFormIVOK(QFile::encodeName(dir.path()).toStdString());
    ivok::TFormAway awayWindow;
    // The picker and the prompt belong to the window and go with it.
    form->SetDialogs(new ivok::TFormSelection(form), new ivok::TFormName(form), &awayWindow);
    form->show();

    std::printf("lines: %d, sampled every %d; VmRSS at start %ld KB\n", lines, kSampleEvery,
                startKb);
    std::printf("%10s %10s %12s %12s %14s\n", "line", "VmRSS MB", "window chars", "away chars",
                "seconds");
    const auto start = Clock::now();
    long nextSample = kSampleEvery - 1;
    // RSS when the text window first drops lines, and when the away window first does.
    long windowFullKb = -1;
    long awayFullKb = -1;
    long awayChars = 0;
    long minAfterFullKb = 1L << 40;
    long maxAfterFullKb = 0;
    long last = -1;
    const auto deadline = start + std::chrono::minutes(30);
    while (last < lines - 1 && Clock::now() < deadline) {
        ivok::bench::RunFor(5);
        const ivok::TTextIn* text = form->findChild<ivok::TTextIn*>("TextIn");
        last = LineNumber(ivok::FromQString(text->LineText(text->LineCount() - 1)));
        const int chars = text->CharacterCount();
        const long away = awayWindow.Memo->CharacterCount();
        // The first lines dropped by the text window reach the log buffer.
        if (windowFullKb < 0 && form->Core()->LogSpool().LineCount() > 0) {
            windowFullKb = StatusKb("VmRSS");
            std::printf("text window full at about line %ld: VmRSS %.1f MB\n", last,
                        windowFullKb / 1024.0);
        }
        if (awayFullKb < 0 && away < awayChars) {
            awayFullKb = StatusKb("VmRSS");
            std::printf("away window full at about line %ld: VmRSS %.1f MB\n", last,
                        awayFullKb / 1024.0);
        }
        awayChars = away;
        if (last >= nextSample) {
            const long kb = StatusKb("VmRSS");
            if (awayFullKb >= 0) {
                maxAfterFullKb = std::max(maxAfterFullKb, kb);
                minAfterFullKb = std::min(minAfterFullKb, kb);
            }
            std::printf("%10ld %10.1f %12d %12ld %14.1f\n", last + 1, kb / 1024.0, chars, away,
                        std::chrono::duration<double>(Clock::now() - start).count());
            std::fflush(stdout);
            nextSample = ((last + 1) / kSampleEvery + 1) * kSampleEvery - 1;
        }
    }
    const double runS = std::chrono::duration<double>(Clock::now() - start).count();
    if (last < lines - 1) {
        std::printf("FAILED: the last line shown is %ld after %.0f s\n", last, runS);
        return 1;
    }
    std::printf("%d lines in %.1f s (%.0f lines/s)\n", lines, runS, lines / runS);
    if (awayFullKb >= 0) {
        std::printf("samples after both windows filled: VmRSS %.1f to %.1f MB "
                    "(%+.1f / %+.1f MB from the value when the away window filled)\n",
                    minAfterFullKb / 1024.0, maxAfterFullKb / 1024.0,
                    (minAfterFullKb - awayFullKb) / 1024.0, (maxAfterFullKb - awayFullKb) / 1024.0);
    }

    ivok::TCoreUse core = form->Core();
    std::printf("log buffer: %zu lines, spool file %s\n", core->LogSpool().LineCount(),
                core->LogSpool().FilePath().empty() ? "(none)" : "in the cache folder");
    const auto saveStart = Clock::now();
    core->LogSave("soak.txt");
    const double saveS = std::chrono::duration<double>(Clock::now() - saveStart).count();
    const std::string logPath = QFile::encodeName(dir.filePath("soak.txt")).toStdString();
    const TLogCheck check = CheckLog(logPath, lines);
    std::printf("log written in %.2f s, %ld lines, %ld numbered: %s; VmRSS after %.1f MB, "
                "peak (VmHWM) %.1f MB\n",
                saveS, check.Lines, check.Numbered,
                check.InOrder ? "every line, in order" : "FAILED: lines missing or out of order",
                StatusKb("VmRSS") / 1024.0, StatusKb("VmHWM") / 1024.0);

    const std::string spool = core->LogSpool().FilePath().string();
    delete form;
    std::printf("spool file removed at the end: %s\n",
                spool.empty() || !QFile::exists(QString::fromStdString(spool)) ? "yes" : "NO");
    int status = 0;
    waitpid(server, &status, 0);
    return check.InOrder ? 0 : 1;
}
