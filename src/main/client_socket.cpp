// SPDX-License-Identifier: GPL-2.0-or-later
#include "client_socket.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QString>

#include <algorithm>

namespace ivok {

TClientSocket::TClientSocket(QObject* parent) : QObject(parent) {
    setObjectName("ClientSocket");
    Wire(Plain);
}

void TClientSocket::Wire(QTcpSocket& socket) {
    socket.setReadBufferSize(kReadBufferBytes);
    connect(&socket, &QAbstractSocket::hostFound, this, [this] {
        Post([this] {
            if (OnConnecting) {
                OnConnecting();
            }
        });
    });
    connect(&socket, &QAbstractSocket::connected, this, [this] {
        WasConnected = true;
        // A typed line leaves at once, even while an earlier one waits for its acknowledgement:
        // an interactive line protocol, like telnet.
        Tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // A TLS link is connected for the session only once its certificate is checked.
        if (!Tls) {
            ReportConnect();
        }
    });
    connect(&socket, &QIODevice::readyRead, this, [this] { PostRead(); });
    connect(&socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (Refused) {
            return;
        }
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
    connect(&socket, &QAbstractSocket::disconnected, this, [this] {
        if (Refused) {
            return;
        }
        Post([this] {
            if (OnDisconnect) {
                OnDisconnect();
            }
        });
    });
}

void TClientSocket::WireSecure(QSslSocket& socket) {
    connect(&socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        const std::string print = Fingerprint(Secure->peerCertificate());
        if (!Trusted.empty() && print == Trusted) {
            // The very certificate the user trusted for this session, whatever its faults.
            Secure->ignoreSslErrors();
            return;
        }
        // Not ignored: the handshake fails, and nothing is ever written on this link.
        Refuse({Trusted.empty() ? TlsFaults(errors) : std::vector<TTlsFault>{}, !Trusted.empty(),
                print});
    });
    connect(&socket, &QSslSocket::encrypted, this, [this] {
        // A trusted certificate stays the only one taken, even one the authorities vouch for.
        if (const std::string print = Fingerprint(Secure->peerCertificate());
            !Trusted.empty() && print != Trusted) {
            Refuse({{}, true, print});
            Secure->abort();
            return;
        }
        ReportConnect();
    });
}

void TClientSocket::ReportConnect() {
    Post([this] {
        if (OnConnect) {
            OnConnect();
        }
    });
}

void TClientSocket::Refuse(TTlsRefusal refusal) {
    Refused = true;
    Post([this, refusal = std::move(refusal)] {
        if (OnTlsRefused) {
            OnTlsRefused(refusal);
        }
    });
}

std::vector<TTlsFault> TClientSocket::TlsFaults(const QList<QSslError>& errors) {
    std::vector<TTlsFault> faults;
    for (const QSslError& error : errors) {
        TTlsFault fault = TTlsFault::Untrusted;
        switch (error.error()) {
        case QSslError::CertificateExpired:
            fault = TTlsFault::Expired;
            break;
        case QSslError::CertificateNotYetValid:
            fault = TTlsFault::NotYetValid;
            break;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
            fault = TTlsFault::SelfSigned;
            break;
        case QSslError::HostNameMismatch:
            fault = TTlsFault::WrongName;
            break;
        default:
            break;
        }
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) {
            faults.push_back(fault);
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

std::string TClientSocket::Fingerprint(const QSslCertificate& certificate) {
    if (certificate.isNull()) {
        return {};
    }
    return certificate.digest(QCryptographicHash::Sha256).toHex().toStdString();
}

void TClientSocket::SetSecurity(bool tls, const std::string& trustedFingerprint) {
    Tls = tls;
    Trusted = tls ? trustedFingerprint : std::string();
    if (tls && !Secure) {
        Secure = std::make_unique<QSslSocket>();
        Wire(*Secure);
        WireSecure(*Secure);
    }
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
    return Opened && Tcp->bytesAvailable() > 0;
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
    Tcp = Tls ? static_cast<QTcpSocket*>(Secure.get()) : &Plain;
    ++Generation;
    ReadPosted = false;
    Opened = true;
    WasConnected = false;
    Refused = false;
    const QString name = QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()));
    if (Tls) {
        // Checked against the system's authorities and this host name.
        Secure->connectToHostEncrypted(name, port);
    } else {
        Tcp->connectToHost(name, port);
    }
}

void TClientSocket::Close() {
    // The core runs its own disconnection handling: nothing of this connection reaches it now.
    Opened = false;
    ++Generation;
    ReadPosted = false; // a read still queued belongs to the old connection and is dropped
    if (Tcp->state() != QAbstractSocket::UnconnectedState || Tcp->isOpen()) {
        // What was written last (the "quit" of a reconnect) leaves before the socket goes.
        if (Tcp->state() == QAbstractSocket::ConnectedState) {
            Tcp->flush();
        }
        Tcp->abort();
    }
    WasConnected = false;
}

void TClientSocket::Send(std::string_view bytes) {
    if (!Opened || Tcp->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    // Nothing, a password least of all, goes on a TLS link before its certificate passed.
    if (Tls && (Refused || !Secure->isEncrypted())) {
        return;
    }
    Tcp->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Out at once, not after whatever incoming text the event loop handles next.
    Tcp->flush();
}

std::size_t TClientSocket::Read(char* buffer, std::size_t capacity) {
    if (!Opened) {
        return 0;
    }
    // Whole reads only: the limit ends the event after the read that reaches it.
    if (ReadLimit > 0 && ReadSoFar >= ReadLimit) {
        return 0;
    }
    const qint64 n = Tcp->read(buffer, static_cast<qint64>(capacity));
    if (n <= 0) {
        return 0;
    }
    ReadSoFar += static_cast<std::size_t>(n);
    return static_cast<std::size_t>(n);
}

} // namespace ivok
