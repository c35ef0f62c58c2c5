// SPDX-License-Identifier: GPL-2.0-or-later
// End to end from a server on 127.0.0.1: the client logs in, then receives 100 000 styled lines
// of mixed categories in reads of about 16 KB, then a who table; timed from the first byte of
// the burst until the boot command comes back. Also the start-up time to the first shown window
// and the peak memory with the text window full (VmHWM).
//
//   QT_QPA_PLATFORM=offscreen main_bench [lines]
//
// IVOK_BENCH_SPEECH=1 speaks every line (through an engine that finishes each utterance at
// the next turn of the event loop); IVOK_BENCH_A11Y=1 counts the accessibility events the
// window raises, as if a screen reader listened.
#include "away.h"
#include "burst_lines.h"
#include "event_wait.h"
#include "ivok.h"
#include "name.h"
#include "raw_socket.h"
#include "select.h"
#include "speech.h"
#include "speech_settings.h"
#include "text_in_accessible.h"
#include "who_table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return line.substr(6);
        }
    }
    return "?";
}

// Says nothing, and is done at the next turn of the event loop.
class TInstantEngine : public ivok::TSpeechEngine {
public:
    bool Usable() const override { return true; }
    void Speak(const QString& /*text*/) override {
        ++Utterances;
        QTimer::singleShot(0, this, [this] { emit Finished(); });
    }
    void Stop() override {}
    int Utterances = 0;
};

long AccessibleEvents = 0;
void CountEvent(QAccessibleEvent* /*event*/) {
    ++AccessibleEvents;
}

std::string WhoTable() {
    return ivok::test::WhoTable({{"ann"}, {"bob"}, {"carl"}});
}

class TBenchServer {
public:
    explicit TBenchServer(int lines) : Lines(lines) {
        Listener = ivok::test::ListenOnLoopback(Port);
        Thread = std::thread([this] { Run(); });
    }
    ~TBenchServer() {
        Thread.join();
        close(Listener);
    }
    int Port = 0;
    std::atomic<bool> Done{false};
    Clock::time_point BurstStart;
    Clock::time_point BootSeen;
    std::size_t BurstBytes = 0;

private:
    void SendAll(int fd, const std::string& bytes) { ivok::test::SendAll(fd, bytes); }
    void Run() {
        const int fd = accept(Listener, nullptr, nullptr);
        std::string received;
        // Up to the client's request for the table: the table ends the burst.
        ivok::test::RunScript(fd, received, ivok::test::LoginScript({}));
        received.clear();

        // Each read-sized chunk is built just before it is sent, so the peak memory measured
        // is the client's, not a copy of the whole burst held here.
        BurstStart = Clock::now();
        std::string chunk;
        for (int i = 0; i < Lines; ++i) {
            std::string line = ivok::bench::BurstLine(i) + "\r\n";
            if (chunk.size() + line.size() > ivok::bench::kBurstChunkBytes) {
                BurstBytes += chunk.size();
                SendAll(fd, chunk);
                chunk.clear();
            }
            chunk += line;
        }
        chunk += WhoTable();
        BurstBytes += chunk.size();
        SendAll(fd, chunk);
        ivok::test::WaitFor(fd, received, "say hello\r\n");
        BootSeen = Clock::now();
        Done = true;
        close(fd);
    }

    int Lines;
    int Listener = -1;
    std::thread Thread;
};

} // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TBenchServer server(lines);
    {
        QFile settings(dir.filePath("SETTINGS.OCF"));
        settings.open(QIODevice::WriteOnly);
        settings.write(QString("[Main]\r\nDefaultConfiguration=C_Bench\r\nAutorun=yes\r\n"
                               "LoginWin=yes\r\nPositionIVOK=0,0,800,500\r\n"
                               "[C_Bench]\r\nServer=127.0.0.1\r\nPort=%1\r\nLogin=ann\r\n"
                               "Password=secret\r\nStyle=S_Bench\r\nBootCmd=say hello\r\n"
                               "[S_Bench]\r\nFont=Terminal\r\nServer=0xFF0000,9,b\r\n"
                               "Me=0x0000FF,10,i\r\nMyTalk=0x009900,11,ib\r\n")
                           .arg(server.Port)
                           .toUtf8());
        // IVOK_BENCH_HIGHLIGHTS=1: twenty highlight rules (the login and 19 words) on.
        if (qEnvironmentVariableIntValue("IVOK_BENCH_HIGHLIGHTS") == 1) {
            const char* const words[] = {"pizza", "cake",  "tea",   "coffee", "delete",
                                         "bob",   "alice", "hello", "urgent", "help",
                                         "admin", "kick",  "ban",   "zed",    "quit",
                                         "meet",  "later", "party", "news"};
            QString section = QStringLiteral("[Highlights]\r\nCount=20\r\nLogin1=yes\r\n");
            int n = 2;
            for (const char* word : words) {
                section += QStringLiteral("Text%1=%2\r\n").arg(n++).arg(QLatin1String(word));
            }
            settings.write(section.toUtf8());
        }
    }
    const auto createStart = Clock::now();
    ivok::TFormIVOK form(QFile::encodeName(dir.path()).toStdString());
    ivok::TFormSelection selection(&form);
    ivok::TFormName name(&form);
    ivok::TFormAway away;
    form.SetDialogs(&selection, &name, &away);
    const bool speech = qEnvironmentVariableIntValue("IVOK_BENCH_SPEECH") == 1;
    const bool counting = qEnvironmentVariableIntValue("IVOK_BENCH_A11Y") == 1;
    TInstantEngine* engine = nullptr;
    if (speech) {
        auto instant = std::make_unique<TInstantEngine>();
        engine = instant.get();
        form.UseSpeechEngine(std::move(instant));
        ivok::WriteSpeechParam(form.Settings(), {ivok::TSpeakLines::All, true});
        form.ReloadSpeechSettings();
    }
    std::optional<ivok::TAccessibleDeliveryScope> listening;
    if (counting) {
        listening.emplace(&CountEvent, true);
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was never shown\n");
    }
    const auto shown = Clock::now();

    if (!ivok::bench::RunUntil([&] { return server.Done.load(); }, 600000)) {
        std::fprintf(stderr, "the boot command never came back\n");
        return 1;
    }

    const double startupMs = std::chrono::duration<double, std::milli>(shown - createStart).count();
    const double processMs =
        std::chrono::duration<double, std::milli>(shown - processStart).count();
    const double burstS =
        std::chrono::duration<double>(server.BootSeen - server.BurstStart).count();
    std::printf("start-up to first shown window: %.1f ms (%.1f ms from process start)\n", startupMs,
                processMs);
    std::printf("burst: %d lines, %zu bytes in %.3f s: %.0f lines/s, %.1f MB/s\n", lines,
                server.BurstBytes, burstS, lines / burstS, server.BurstBytes / burstS / 1e6);
    std::printf("text window: %d characters, %zu lines dropped to the log buffer\n",
                form.findChild<ivok::TTextIn*>("TextIn")->CharacterCount(),
                form.Core()->LogSpool().LineCount());
    std::printf("users list rows: %d\n", form.findChild<ivok::TListBoxMC*>("ListBoxMC")->count());
    std::printf("peak memory (VmHWM):%s\n", PeakMemory().c_str());
    if (counting) {
        std::printf("accessibility events: %ld, %.1f a second of burst\n", AccessibleEvents,
                    AccessibleEvents / burstS);
    }
    if (engine != nullptr) {
        std::printf("speech: %d utterances, %.1f a second of burst\n", engine->Utterances,
                    engine->Utterances / burstS);
    }
    return 0;
}
