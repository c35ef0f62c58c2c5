// SPDX-License-Identifier: GPL-2.0-or-later
// Key-to-wire latency: the time from Enter, delivered to the input line as a key event, until
// a server on 127.0.0.1 has received the line. Measured on an idle connection, then while the
// server pours a burst of lines into the client, to show that typing stays responsive.
//
//   QT_QPA_PLATFORM=offscreen input_bench [keys] [burst lines] [bursts] [read event bytes]
#include "away.h"
#include "event_wait.h"
#include "ivok.h"
#include "name.h"
#include "raw_socket.h"
#include "select.h"
#include "who_table.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A chat server on its own threads: one reads and stamps each line "k<n>" as it arrives, the
// other logs the client in and, when asked, sends the burst.
class TWireServer {
public:
    TWireServer() {
        Listener = ivok::test::ListenOnLoopback(Port);
        Login = std::thread([this] { RunLogin(); });
    }
    ~TWireServer() {
        if (Login.joinable()) {
            Login.join();
        }
        if (Burst.joinable()) {
            Burst.join();
        }
        shutdown(Fd, SHUT_RDWR);
        if (Reader.joinable()) {
            Reader.join();
        }
        close(Fd);
        close(Listener);
    }

    int Port = 0;
    std::atomic<bool> LoggedIn{false};
    std::atomic<bool> BurstSent{false};

    std::optional<Clock::time_point> Seen(int key) {
        std::lock_guard lock(Mutex);
        const auto at = Arrivals.find(key);
        if (at == Arrivals.end()) {
            return std::nullopt;
        }
        return at->second;
    }

    void JoinBurst() {
        if (Burst.joinable()) {
            Burst.join();
        }
    }
    void StartBurst(int lines) {
        Burst = std::thread([this, lines] {
            std::string chunk;
            for (int i = 0; i < lines; ++i) {
                chunk += "<bob> burst line " + std::to_string(i) + " of ordinary talk\r\n";
                if (chunk.size() > 16000) {
                    SendAll(chunk);
                    chunk.clear();
                }
            }
            chunk += "<Qel> end of burst\r\n";
            SendAll(chunk);
            BurstSent = true;
        });
    }

private:
    void SendAll(const std::string& bytes) { ivok::test::SendAll(Fd, bytes); }
    void RunLogin() {
        Fd = accept(Listener, nullptr, nullptr);
        ivok::test::TScriptedLogin login;
        login.WhoTable = ivok::test::WhoTable({{"ann"}});
        login.BootCommand = "say hello";
        ivok::test::RunScript(Fd, LoginBytes, ivok::test::LoginScript(login));
        Reader = std::thread([this] { RunReader(); });
        LoggedIn = true;
    }
    void RunReader() {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(Fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return;
            }
            const auto now = Clock::now();
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end = pending.find("\r\n"); end != std::string::npos;
                 end = pending.find("\r\n")) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (line.size() > 1 && line[0] == 'k') {
                    std::lock_guard lock(Mutex);
                    Arrivals[std::stoi(line.substr(1))] = now;
                }
            }
        }
    }

    int Listener = -1;
    int Fd = -1;
    std::string LoginBytes;
    std::thread Login;
    std::thread Reader;
    std::thread Burst;
    std::mutex Mutex;
    std::map<int, Clock::time_point> Arrivals;
};

struct TStats {
    std::vector<double> Ms;
    void Print(const char* what) {
        if (Ms.empty()) {
            std::printf("%s: no samples\n", what);
            return;
        }
        std::sort(Ms.begin(), Ms.end());
        const auto at = [&](double q) {
            return Ms[std::min(Ms.size() - 1, static_cast<std::size_t>(q * Ms.size()))];
        };
        std::printf("%s: %zu keys, median %.3f ms, p95 %.3f ms, max %.3f ms\n", what, Ms.size(),
                    at(0.5), at(0.95), Ms.back());
    }
};

// Types "k<n>", presses Enter and returns the milliseconds until the server had the line.
double KeyToWire(ivok::TFormIVOK& form, TWireServer& server, int n) {
    auto* input = form.findChild<ivok::TInputLine*>("TextSend");
    QTest::keyClicks(input, QString("k%1").arg(n));
    const auto pressed = Clock::now();
    QTest::keyClick(input, Qt::Key_Return);
    if (!ivok::bench::RunUntil([&] { return server.Seen(n).has_value(); }, 60000)) {
        std::fprintf(stderr, "key %d never reached the server\n", n);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(*server.Seen(n) - pressed).count();
}

// A typist on its own thread: every `periodMs` it queues the key events of "k<n>" and Enter
// for the window, as the keyboard does, whatever the window is busy with. Each Enter is
// stamped when it is queued, so the wait behind incoming text counts.
class TTypist {
public:
    TTypist(QWidget* target, int firstKey, int periodMs)
        : Target(target), Next(firstKey), Period(periodMs) {
        Thread = std::thread([this] { Run(); });
    }
    ~TTypist() { Stop(); }
    // Asks the typist to stop after the key it is typing; Finished tells when it has.
    void RequestStop() { Running = false; }
    void Stop() {
        Running = false;
        if (Thread.joinable()) {
            Thread.join();
        }
    }
    bool Finished() const { return Done.load(); }
    std::vector<std::pair<int, Clock::time_point>> Pressed; // read after Stop()
    int NextKey() const { return Next; }

private:
    void Post(Qt::Key key, const QString& text) {
        QCoreApplication::postEvent(Target,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(Target,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    void Run() {
        while (Running) {
            const QString word = QString("k%1").arg(Next);
            for (QChar c : word) {
                Post(c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_K, QString(c));
            }
            Pressed.emplace_back(Next, Clock::now());
            Post(Qt::Key_Return, "\r");
            ++Next;
            std::this_thread::sleep_for(std::chrono::milliseconds(Period));
        }
        Done = true;
    }
    QWidget* Target;
    int Next;
    int Period;
    std::atomic<bool> Running{true};
    std::atomic<bool> Done{false};
    std::thread Thread;
};

} // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::atoi(argv[1]) : 300;
    const int burstLines = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 20;
    const long readEventBytes = argc > 4 ? std::atol(argv[4]) : -1; // -1: the window's own
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TWireServer server;
    {
        QFile settings(dir.filePath("SETTINGS.OCF"));
        settings.open(QIODevice::WriteOnly);
        settings.write(QString("[Main]\r\nDefaultConfiguration=C_Bench\r\nAutorun=yes\r\n"
                               "UseESC=no\r\nPositionIVOK=0,0,800,500\r\n"
                               "[C_Bench]\r\nServer=127.0.0.1\r\nPort=%1\r\nLogin=ann\r\n"
                               "Password=secret\r\nStyle=S_Bench\r\nBootCmd=say hello\r\n"
                               "[S_Bench]\r\nFont=Terminal\r\n")
                           .arg(server.Port)
                           .toUtf8());
    }
    ivok::TFormIVOK form(QFile::encodeName(dir.path()).toStdString());
    ivok::TFormSelection selection(&form);
    ivok::TFormName name(&form);
    ivok::TFormAway away;
    form.SetDialogs(&selection, &name, &away);
    if (readEventBytes >= 0) {
        form.ReadEventBytes = static_cast<std::size_t>(readEventBytes);
    }
    std::printf("read event limit: %zu bytes\n", form.ReadEventBytes);
    form.show();
    if (!ivok::bench::RunUntil([&] { return server.LoggedIn.load(); }, 60000)) {
        std::fprintf(stderr, "the login never finished\n");
        return 1;
    }
    QTest::qWait(100);

    int n = 0;
    TStats idle;
    for (int i = 0; i < keys; ++i) {
        idle.Ms.push_back(KeyToWire(form, server, n++));
    }
    idle.Print("Enter to bytes at the server, idle");

    // During bursts: a key every 10 ms, queued from another thread, until the burst is shown.
    TStats busy;
    double burstSeconds = 0;
    for (int round = 0; round < rounds; ++round) {
        server.BurstSent = false;
        const auto burstStart = Clock::now();
        server.StartBurst(burstLines);
        TTypist typist(form.findChild<ivok::TInputLine*>("TextSend"), n, 10);
        const auto* text = form.findChild<ivok::TTextIn*>("TextIn");
        const bool shown = ivok::bench::RunUntil(
            [&] {
                return server.BurstSent.load() &&
                       text->LineText(text->LineCount() - 1) == "<Qel> end of burst";
            },
            600000);
        burstSeconds += std::chrono::duration<double>(Clock::now() - burstStart).count();
        // The keys typed last are measured in the running event loop too, as a user's are.
        typist.RequestStop();
        const bool seen = ivok::bench::RunUntil(
            [&] { return typist.Finished() && server.Seen(typist.NextKey() - 1).has_value(); },
            60000);
        typist.Stop();
        n = typist.NextKey();
        if (!shown || !seen) {
            std::fprintf(stderr, "round %d never finished\n", round);
            return 1;
        }
        for (const auto& [key, pressed] : typist.Pressed) {
            busy.Ms.push_back(
                std::chrono::duration<double, std::milli>(*server.Seen(key) - pressed).count());
        }
        server.JoinBurst();
    }
    busy.Print("Enter to bytes at the server, during the bursts");
    std::printf("bursts: %d x %d lines, %.2f s each on average, keys typed meanwhile: %zu\n",
                rounds, burstLines, burstSeconds / rounds, busy.Ms.size());
    return 0;
}
