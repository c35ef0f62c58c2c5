// SPDX-License-Identifier: GPL-2.0-or-later
// The floor the client's burst is measured against, with the same 100 000 lines in the same
// reads of about 16 KB as main_bench:
//  - paint: a window that only stores the lines and paints the visible ones at most 60 times a
//    second, fed one read per turn of the event loop from memory; timed from the first read to
//    the paint that shows the last line;
//  - loopback: a reader taking the bytes from a sender thread over 127.0.0.1 in 64 KB reads and
//    counting the lines; timed from the first byte sent to the last one read.
// Nothing is asserted.
//
//   QT_QPA_PLATFORM=offscreen floor_bench [lines]
#include "burst_lines.h"
#include "event_wait.h"
#include "raw_socket.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Keeps every line and paints the last rows that fit, on a 60 Hz tick when something is new.
class TFloorWindow : public QWidget {
public:
    TFloorWindow() {
        Frame.setInterval(16);
        connect(&Frame, &QTimer::timeout, this, [this] {
            if (Dirty) {
                Dirty = false;
                repaint();
            }
        });
        Frame.start();
    }

    void Append(std::string_view bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const void* found = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
            const std::size_t end =
                found != nullptr ? static_cast<const char*>(found) - bytes.data() : bytes.size();
            std::size_t length = end - at;
            if (length > 0 && bytes[at + length - 1] == '\r') {
                --length;
            }
            Lines.emplace_back(bytes.substr(at, length));
            at = end + 1;
        }
        Dirty = true;
    }

    std::size_t PaintedLines = 0; // the lines stored when the last paint was made

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int rowHeight = fontMetrics().height();
        const int rows = std::max(1, height() / rowHeight);
        const std::size_t first = Lines.size() > static_cast<std::size_t>(rows)
                                      ? Lines.size() - static_cast<std::size_t>(rows)
                                      : 0;
        int y = fontMetrics().ascent();
        for (std::size_t i = first; i < Lines.size(); ++i, y += rowHeight) {
            painter.drawText(
                2, y, QString::fromUtf8(Lines[i].data(), static_cast<qsizetype>(Lines[i].size())));
        }
        PaintedLines = Lines.size();
    }

private:
    std::vector<std::string> Lines;
    QTimer Frame;
    bool Dirty = false;
};

double PaintFloor(const std::vector<std::string>& chunks, std::size_t lines) {
    TFloorWindow window;
    window.resize(800, 500);
    window.show();
    // Shown and painted once, empty, before the clock starts.
    ivok::bench::RunFor(200);
    const auto start = Clock::now();
    std::size_t next = 0;
    QTimer feed;
    feed.setInterval(0);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (next < chunks.size()) {
            window.Append(chunks[next++]);
        } else {
            feed.stop();
        }
    });
    feed.start();
    ivok::bench::RunUntil([&] { return window.PaintedLines == lines; }, 600000);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double LoopbackFloor(const std::vector<std::string>& chunks, std::size_t* linesRead) {
    int port = 0;
    const int listener = ivok::test::ListenOnLoopback(port);
    std::size_t total = 0;
    for (const std::string& chunk : chunks) {
        total += chunk.size();
    }
    Clock::time_point start;
    std::thread sender([&] {
        const int fd = accept(listener, nullptr, nullptr);
        start = Clock::now();
        for (const std::string& chunk : chunks) {
            ivok::test::SendAll(fd, chunk);
        }
        close(fd);
    });
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "cannot connect to the sender\n");
        std::exit(1);
    }
    std::vector<char> buffer(65536);
    std::size_t got = 0;
    std::size_t lines = 0;
    while (got < total) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count <= 0) {
            break;
        }
        for (const char* at = buffer.data();
             const void* found =
                 std::memchr(at, '\n', static_cast<std::size_t>(buffer.data() + count - at));) {
            ++lines;
            at = static_cast<const char*>(found) + 1;
        }
        got += static_cast<std::size_t>(count);
    }
    const auto end = Clock::now();
    sender.join();
    close(fd);
    close(listener);
    *linesRead = lines;
    return std::chrono::duration<double>(end - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QApplication app(argc, argv);
    const std::vector<std::string> chunks = ivok::bench::BurstChunks(lines);
    const double paint = PaintFloor(chunks, static_cast<std::size_t>(lines));
    std::printf("floor paint: %d lines in %.3f s\n", lines, paint);
    std::size_t read = 0;
    const double loopback = LoopbackFloor(chunks, &read);
    std::printf("floor loopback: %zu lines in %.3f s\n", read, loopback);
    return 0;
}
