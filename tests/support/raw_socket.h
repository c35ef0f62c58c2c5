// SPDX-License-Identifier: GPL-2.0-or-later
// Plain sockets, for the two things the scripted server cannot do: serve from a thread or a
// process of its own (the benchmarks, so the client's event loop is the only one measured) and
// be a peer that never reads (a server's full backlog).
#pragma once

#include "scripted_login.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace ivok::test {

// A listening socket on 127.0.0.1 with a port the system picked; `port` receives it.
inline int ListenOnLoopback(int& port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return listener;
}

// A socket connected to 127.0.0.1:`port` with a receive buffer of `receiveBuffer` bytes (the
// system's when 0); -1 when the connection fails.
inline int ConnectToLoopback(int port, int receiveBuffer = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) {
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Writes all of `bytes`; false, quietly, when the peer has gone.
inline bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads into `received` until it holds `text`; false when the peer has gone first.
inline bool WaitFor(int fd, std::string& received, const std::string& text) {
    char buffer[4096];
    while (received.find(text) == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Plays `steps` on `fd`; what the peer sent stays in `received`.
inline bool RunScript(int fd, std::string& received, const std::vector<TScriptStep>& steps) {
    for (const TScriptStep& step : steps) {
        if (!SendAll(fd, step.Send) || !WaitFor(fd, received, step.Await)) {
            return false;
        }
    }
    return true;
}

} // namespace ivok::test
