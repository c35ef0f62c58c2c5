// SPDX-License-Identifier: GPL-2.0-or-later
#include "secure_link.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <algorithm>

namespace ivok {

// Runs one TLS connection over a QSslSocket and passes the socket's signals on to the session's
// callbacks, skipping those left empty. Connect drops any earlier connection first, and Abort
// raises a flag that keeps the signals of that drop from reaching the session. Certificate errors
// are reduced to a short list of faults and sent out with the certificate's fingerprint; the
// handshake goes on only if IgnoreFaults is called before that callback returns. Reads and writes
// work on the socket's buffers and do not wait for the network.
TSecureLink::TSecureLink(TLinkEvents events, std::size_t readBufferBytes)
    : Events(std::move(events)) {
    // Once this much is waiting unread, Qt stops taking more from the network until Read makes
    // room; 0 would mean no limit.
    Socket.setReadBufferSize(static_cast<qint64>(readBufferBytes));
    const auto tell = [this](const std::function<void()>& event) {
        // The handler refers to the function stored in Events and does not copy it. Events is
        // declared before Socket and so outlives it.
        return [this, &event] {
            if (!Aborting && event) {
                event();
            }
        };
    };
    QObject::connect(&Socket, &QAbstractSocket::hostFound, &Socket, tell(Events.HostFound));
    QObject::connect(&Socket, &QAbstractSocket::connected, &Socket, tell(Events.Connected));
    QObject::connect(&Socket, &QIODevice::readyRead, &Socket, tell(Events.ReadyRead));
    QObject::connect(&Socket, &QAbstractSocket::disconnected, &Socket, tell(Events.Disconnected));
    QObject::connect(&Socket, &QAbstractSocket::errorOccurred, &Socket,
                     [this](QAbstractSocket::SocketError error) {
                         if (!Aborting && Events.Failed) {
                             Events.Failed(FailureOf(error));
                         }
                     });
    QObject::connect(
        &Socket, &QSslSocket::sslErrors, &Socket, [this](const QList<QSslError>& errors) {
            if (!Aborting && Events.CertificateFaults) {
                Events.CertificateFaults(TlsFaults(errors), Fingerprint(Socket.peerCertificate()));
            }
        });
    // This also fires after faults were ignored, so the session gets the fingerprint of the
    // certificate really in use either way.
    QObject::connect(&Socket, &QSslSocket::encrypted, &Socket, [this] {
        if (!Aborting && Events.Encrypted) {
            Events.Encrypted(Fingerprint(Socket.peerCertificate()));
        }
    });
}

void TSecureLink::Connect(const QString& host, std::uint16_t port) {
    // Qt refuses to connect a socket that is already connecting or connected.
    Abort();
    // Checked against the system's authorities and this host name.
    Socket.connectToHostEncrypted(host, port);
}

bool TSecureLink::IsConnected() const {
    // True as soon as TCP is up, which is before the handshake ends; IsEncrypted tells the two
    // apart.
    return Socket.state() == QAbstractSocket::ConnectedState;
}

void TSecureLink::SetLowDelay() {
    Socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

bool TSecureLink::LowDelay() const {
    // The cast is needed because Qt's socketOption is not a const method; the call only reads the
    // option.
    return const_cast<QSslSocket&>(Socket).socketOption(QAbstractSocket::LowDelayOption).toInt() ==
           1;
}

std::size_t TSecureLink::Available() const {
    return static_cast<std::size_t>(std::max<qint64>(Socket.bytesAvailable(), 0));
}

std::size_t TSecureLink::Read(char* buffer, std::size_t capacity) {
    const qint64 n = Socket.read(buffer, static_cast<qint64>(capacity));
    // Qt gives -1 on an error, which becomes 0 here, the same as nothing to read; the caller
    // learns of failures through the events.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void TSecureLink::Write(std::string_view bytes) {
    Socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Out at once, not after whatever incoming text the event loop handles next.
    Socket.flush();
}

void TSecureLink::Abort() {
    // After the peer hangs up a socket can be unconnected and still open with unread bytes, so
    // both conditions are tested before there is nothing to drop.
    if (Socket.state() == QAbstractSocket::UnconnectedState && !Socket.isOpen()) {
        return;
    }
    // abort() emits its signals before it returns, so the flag is needed only around this call.
    Aborting = true;
    Socket.abort();
    Aborting = false;
}

std::vector<TTlsFault> TSecureLink::TlsFaults(const QList<QSslError>& errors) {
    std::vector<TTlsFault> faults;
    for (const QSslError& error : errors) {
        // Any TLS error not named below counts as Untrusted, so an unfamiliar one still reaches
        // the session as a fault.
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
        // Several errors can mean one fault: a wrong host name with both self-signed errors gives
        // two entries, not three.
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) {
            faults.push_back(fault);
        }
    }
    // Sorted by the enum's values, so the same faults give the same list whatever order the TLS
    // layer reported them in.
    std::sort(faults.begin(), faults.end());
    return faults;
}

std::string TSecureLink::Fingerprint(const QSslCertificate& certificate) {
    // No certificate gives an empty string, where a real one gives 64 hex digits for its 32 bytes.
    if (certificate.isNull()) {
        return {};
    }
    return certificate.digest(QCryptographicHash::Sha256).toHex().toStdString();
}

// Sorts Qt's socket errors by where the trouble lies: the peer closed, the host cannot be reached,
// or this machine refused. The rest, a failed TLS handshake among them, are Other.
TLinkFailure TSecureLink::FailureOf(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        return TLinkFailure::RemoteClosed;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketAddressNotAvailableError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return TLinkFailure::Unreachable;
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::UnsupportedSocketOperationError:
        return TLinkFailure::Local;
    default:
        return TLinkFailure::Other;
    }
}

} // namespace ivok
