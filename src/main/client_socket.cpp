// SPDX-License-Identifier: GPL-2.0-or-later
#include "client_socket.h"

#include <QString>

namespace ivok {

TClientSocket::TClientSocket(QObject* parent) : QObject(parent) {
    setObjectName("ClientSocket");
    Tcp.setReadBufferSize(kReadBufferBytes);
    connect(&Tcp, &QAbstractSocket::hostFound, this, [this] {
        Post([this] {
            if (OnConnecting) {
                OnConnecting();
            }
        });
    });
    connect(&Tcp, &QAbstractSocket::connected, this, [this] {
        WasConnected = true;
        // A typed line leaves at once, even while an earlier one waits for its acknowledgement:
        // an interactive line protocol, like telnet.
        Tcp.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Post([this] {
            if (OnConnect) {
                OnConnect();
            }
        });
    });
    connect(&Tcp, &QIODevice::readyRead, this, [this] { PostRead(); });
    connect(&Tcp, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        const std::optional<TSocketError> kind = ErrorKind(e, WasConnected);
        if (!kind) {
            return;
        }
        Post([this, k = *kind] {
            if (OnError) {
                OnError(k);
            }
        });
    });
    connect(&Tcp, &QAbstractSocket::disconnected, this, [this] {
        Post([this] {
            if (OnDisconnect) {
                OnDisconnect();
            }
        });
    });
}

void TClientSocket::Post(std::function<void()> handler) {
    if (!Opened) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation = Generation, handler = std::move(handler)] {
            if (Opened && generation == Generation) {
                handler();
            }
        },
        Qt::QueuedConnection);
}

void TClientSocket::PostRead() {
    // One read waits in the queue at a time: keys typed during a flood wait behind one read
    // event, not behind one per arrival of data.
    if (ReadPosted || !Opened) {
        return;
    }
    ReadPosted = true;
    Post([this] {
        ReadPosted = false;
        if (OnRead) {
            OnRead();
        }
    });
}

void TClientSocket::LimitReads(std::size_t bytes) {
    ReadLimit = bytes;
    ReadSoFar = 0;
}

bool TClientSocket::HasWaiting() const {
    return Opened && Tcp.bytesAvailable() > 0;
}

std::optional<TSocketError> TClientSocket::ErrorKind(QAbstractSocket::SocketError error,
                                                     bool wasConnected) {
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        return std::nullopt;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketAddressNotAvailableError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return wasConnected ? TSocketError::Receive : TSocketError::Connect;
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::UnsupportedSocketOperationError:
        return wasConnected ? TSocketError::General : TSocketError::Connect;
    default:
        return TSocketError::General;
    }
}

void TClientSocket::Open(const std::string& host, std::uint16_t port) {
    Close();
    ++Generation;
    ReadPosted = false;
    Opened = true;
    WasConnected = false;
    Tcp.connectToHost(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())), port);
}

void TClientSocket::Close() {
    // The core runs its own disconnection handling: nothing of this connection reaches it now.
    Opened = false;
    ++Generation;
    ReadPosted = false; // a read still queued belongs to the old connection and is dropped
    if (Tcp.state() != QAbstractSocket::UnconnectedState || Tcp.isOpen()) {
        // What was written last (the "quit" of a reconnect) leaves before the socket goes.
        if (Tcp.state() == QAbstractSocket::ConnectedState) {
            Tcp.flush();
        }
        Tcp.abort();
    }
    WasConnected = false;
}

void TClientSocket::Send(std::string_view bytes) {
    if (!Opened || Tcp.state() != QAbstractSocket::ConnectedState) {
        return;
    }
    Tcp.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Out at once, not after whatever incoming text the event loop handles next.
    Tcp.flush();
}

std::size_t TClientSocket::Read(char* buffer, std::size_t capacity) {
    if (!Opened) {
        return 0;
    }
    // Whole reads only: the limit ends the event after the read that reaches it.
    if (ReadLimit > 0 && ReadSoFar >= ReadLimit) {
        return 0;
    }
    const qint64 n = Tcp.read(buffer, static_cast<qint64>(capacity));
    if (n <= 0) {
        return 0;
    }
    ReadSoFar += static_cast<std::size_t>(n);
    return static_cast<std::size_t>(n);
}

} // namespace ivok
