// SPDX-License-Identifier: GPL-2.0-or-later
#include "plain_link.h"

#include <QByteArray>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <thread>
#include <unistd.h>

namespace ivok {

// A name lookup blocks, so it runs on a thread of its own, which hands the addresses back
// through this box. The link empties the box when it gives the lookup up (a new connection, an
// abort, its end), so a late answer goes nowhere.
struct TPlainLink::TLookup {
    std::mutex Mutex;
    TPlainLink* Link = nullptr;
};

namespace {

// The addresses of `host`; with `numericOnly` only an address written out, which needs no
// lookup and so does not block.
std::vector<TPlainLink::TAddress> Resolve(const QByteArray& host, std::uint16_t port,
                                          bool numericOnly) {
    std::vector<TPlainLink::TAddress> found;
    if (host.isEmpty()) {
        return found;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
    addrinfo* list = nullptr;
    if (getaddrinfo(host.constData(), std::to_string(port).c_str(), &hints, &list) != 0) {
        return found;
    }
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) {
            continue;
        }
        TPlainLink::TAddress address;
        std::memcpy(&address.Address, a->ai_addr, a->ai_addrlen);
        address.Length = a->ai_addrlen;
        found.push_back(address);
    }
    freeaddrinfo(list);
    return found;
}

} // namespace

TLinkFailure LinkFailureOf(int error) {
    switch (error) {
    case ECONNRESET:
    case EPIPE:
        return TLinkFailure::RemoteClosed;
    case ECONNREFUSED:
    case EINVAL:
    case ETIMEDOUT:
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case EADDRNOTAVAIL:
    case ECONNABORTED:
        return TLinkFailure::Unreachable;
    case EACCES:
    case EPERM:
    case ENOBUFS:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case EAFNOSUPPORT:
    case EPROTONOSUPPORT:
        return TLinkFailure::Local;
    default:
        return TLinkFailure::Other;
    }
}

TPlainLink::TPlainLink(TLinkEvents events, std::size_t readBufferBytes, QObject* parent)
    : QObject(parent), Events(std::move(events)), ReadBufferBytes(readBufferBytes) {
    ConnectTimer.setSingleShot(true);
    connect(&ConnectTimer, &QTimer::timeout, this, [this] {
        // No answer from this address: the next one, as if it had refused.
        CloseSocket();
        LastFailure = TLinkFailure::Unreachable;
        TryNextAddress();
    });
}

TPlainLink::~TPlainLink() {
    Abort();
}

template <typename F, typename... Args> bool TPlainLink::Tell(const F& event, Args&&... args) {
    const std::uint64_t generation = Generation;
    if (event) {
        event(std::forward<Args>(args)...);
    }
    return generation == Generation;
}

void TPlainLink::Connect(const QString& host, std::uint16_t port) {
    Abort();
    // International names go to the system in their ASCII form, as in a web address.
    const QByteArray name = QUrl::toAce(host);
    State = TState::LookingUp;
    // An address written out connects at once, a name after its lookup.
    if (std::vector<TAddress> addresses = Resolve(name, port, true); !addresses.empty()) {
        LookedUp(std::move(addresses));
        return;
    }
    Lookup = std::make_shared<TLookup>();
    Lookup->Link = this;
    std::thread([lookup = Lookup, name, port] {
        std::vector<TAddress> addresses = Resolve(name, port, false);
        const std::lock_guard<std::mutex> lock(lookup->Mutex);
        if (lookup->Link != nullptr) {
            TPlainLink* link = lookup->Link;
            QMetaObject::invokeMethod(
                link,
                [link, lookup, addresses = std::move(addresses)]() mutable {
                    if (link->Lookup == lookup) {
                        link->LookedUp(std::move(addresses));
                    }
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

void TPlainLink::LookedUp(std::vector<TAddress> addresses) {
    Lookup.reset();
    if (addresses.empty()) {
        State = TState::Idle;
        Tell(Events.Failed, TLinkFailure::Unreachable);
        return;
    }
    Addresses = std::move(addresses);
    NextAddress = 0;
    LastFailure = TLinkFailure::Unreachable;
    State = TState::Connecting;
    if (!Tell(Events.HostFound)) {
        return;
    }
    TryNextAddress();
}

void TPlainLink::TryNextAddress() {
    while (NextAddress < Addresses.size()) {
        const TAddress& address = Addresses[NextAddress++];
        Socket = ::socket(address.Address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (Socket < 0) {
            LastFailure = LinkFailureOf(errno);
            continue;
        }
        int answer = 0;
        do {
            answer = ::connect(Socket, reinterpret_cast<const sockaddr*>(&address.Address),
                               address.Length);
        } while (answer != 0 && errno == EINTR);
        if (answer == 0 || errno == EINPROGRESS) {
            WriteNotifier = std::make_unique<QSocketNotifier>(Socket, QSocketNotifier::Write);
            connect(WriteNotifier.get(), &QSocketNotifier::activated, this, [this] {
                if (State == TState::Connecting) {
                    ConnectAnswered();
                } else {
                    WriteSome();
                }
            });
            ConnectTimer.start(kConnectTimeoutMs);
            return;
        }
        LastFailure = LinkFailureOf(errno);
        CloseSocket();
    }
    State = TState::Idle;
    Tell(Events.Failed, LastFailure);
}

void TPlainLink::ConnectAnswered() {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
    }
    if (error != 0) {
        LastFailure = LinkFailureOf(error);
        CloseSocket();
        TryNextAddress();
        return;
    }
    ConnectTimer.stop();
    WriteNotifier->setEnabled(false);
    State = TState::Connected;
    Addresses.clear();
    ReadNotifier = std::make_unique<QSocketNotifier>(Socket, QSocketNotifier::Read);
    connect(ReadNotifier.get(), &QSocketNotifier::activated, this, [this] { ReadSome(); });
    Tell(Events.Connected);
}

void TPlainLink::ReadSome() {
    // One read a notification: the reader gets what came at once, in the pieces it came in, and
    // the event loop turns between them (reading on to a full buffer first held the text back
    // and made a burst slower on X11).
    if (Available() >= ReadBufferBytes) {
        ReadNotifier->setEnabled(false);
        return;
    }
    if (InBegin > 0 && InBegin == In.size()) {
        In.clear();
        InBegin = 0;
    }
    const std::size_t old = In.size();
    In.resize(old + std::min<std::size_t>(ReadBufferBytes - Available(), 64 * 1024));
    ssize_t n = 0;
    do {
        n = ::recv(Socket, In.data() + old, In.size() - old, 0);
    } while (n < 0 && errno == EINTR);
    const int error = n < 0 ? errno : 0;
    In.resize(old + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) {
        // Full: the rest waits in the system until the reader has taken all of this.
        if (Available() >= ReadBufferBytes) {
            ReadNotifier->setEnabled(false);
        }
        Tell(Events.ReadyRead);
    } else if (n == 0) {
        Fail(TLinkFailure::RemoteClosed);
    } else if (error != EAGAIN && error != EWOULDBLOCK) {
        Fail(LinkFailureOf(error));
    }
}

std::size_t TPlainLink::Read(char* buffer, std::size_t capacity) {
    const std::size_t n = std::min(capacity, Available());
    std::memcpy(buffer, In.data() + InBegin, n);
    InBegin += n;
    if (InBegin == In.size()) {
        In.clear();
        InBegin = 0;
    } else if (InBegin > In.size() / 2) {
        In.erase(In.begin(), In.begin() + static_cast<std::ptrdiff_t>(InBegin));
        InBegin = 0;
    }
    // A full buffer is read from the system again once the reader has taken all of it: one
    // large read then, not a small one after each of the reader's.
    if (ReadNotifier && !ReadNotifier->isEnabled() && Available() == 0) {
        ReadNotifier->setEnabled(true);
    }
    return n;
}

void TPlainLink::Write(std::string_view bytes) {
    if (State != TState::Connected) {
        return;
    }
    Out.append(bytes);
    Flush();
}

void TPlainLink::Flush() {
    if (State == TState::Connected || State == TState::Closing) {
        WriteSome();
    }
}

void TPlainLink::WriteSome() {
    while (OutBegin < Out.size()) {
        const ssize_t n =
            ::send(Socket, Out.data() + OutBegin, Out.size() - OutBegin, MSG_NOSIGNAL);
        if (n >= 0) {
            OutBegin += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The rest when the system has room.
            WriteNotifier->setEnabled(true);
            return;
        }
        Fail(LinkFailureOf(errno));
        return;
    }
    Out.clear();
    OutBegin = 0;
    if (WriteNotifier) {
        WriteNotifier->setEnabled(false);
    }
    if (State == TState::Closing) {
        CloseSocket();
        State = TState::Idle;
        Tell(Events.Disconnected);
    }
}

void TPlainLink::Disconnect() {
    if (State != TState::Connected) {
        Abort();
        return;
    }
    State = TState::Closing;
    WriteSome();
}

void TPlainLink::Fail(TLinkFailure failure) {
    const bool stood = State == TState::Connected || State == TState::Closing;
    CloseSocket();
    State = TState::Idle;
    Out.clear();
    OutBegin = 0;
    // What was read before the end stays readable.
    if (!Tell(Events.Failed, failure)) {
        return;
    }
    if (stood) {
        Tell(Events.Disconnected);
    }
}

void TPlainLink::Abort() {
    ++Generation;
    if (Lookup) {
        const std::lock_guard<std::mutex> lock(Lookup->Mutex);
        Lookup->Link = nullptr;
    }
    Lookup.reset();
    CloseSocket();
    State = TState::Idle;
    Addresses.clear();
    In.clear();
    InBegin = 0;
    Out.clear();
    OutBegin = 0;
}

void TPlainLink::CloseSocket() {
    ConnectTimer.stop();
    ReadNotifier.reset();
    WriteNotifier.reset();
    if (Socket >= 0) {
        ::close(Socket);
        Socket = -1;
    }
}

void TPlainLink::SetLowDelay() {
    const int on = 1;
    ::setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool TPlainLink::LowDelay() const {
    int on = 0;
    socklen_t length = sizeof on;
    return ::getsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on != 0;
}

} // namespace ivok
