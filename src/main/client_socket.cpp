// SPDX-License-Identifier: GPL-2.0-or-later
#include "client_socket.h"

#include "net_loader.h"

namespace ivok {

TClientSocket::TClientSocket(QObject* parent) : QObject(parent), Plain(Events(), kReadBufferBytes) {
    setObjectName("ClientSocket");
}

TClientSocket::~TClientSocket() {
    // Nothing the links say while they go reaches anyone.
    Opened = false;
    if (Secure) {
        Secure->Abort();
    }
}

TLinkEvents TClientSocket::Events() {
    TLinkEvents events;
    events.HostFound = [this] {
        Post([this] {
            if (OnConnecting) {
                OnConnecting();
            }
        });
    };
    events.Connected = [this] {
        WasConnected = true;
        // A typed line leaves at once, even while an earlier one waits for its acknowledgement:
        // an interactive line protocol, like telnet.
        Current->SetLowDelay();
        // A TLS link is connected for the session only once its certificate is checked.
        if (!Tls) {
            ReportConnect();
        }
    };
    events.ReadyRead = [this] { PostRead(); };
    events.Failed = [this](TLinkFailure failure) {
        if (Refused) {
            return;
        }
        const std::optional<TSocketError> kind = ErrorKind(failure, WasConnected);
        if (!kind) {
            return;
        }
        Post([this, k = *kind] {
            if (OnError) {
                OnError(k);
            }
        });
    };
    events.Disconnected = [this] {
        if (Refused) {
            return;
        }
        Post([this] {
            if (OnDisconnect) {
                OnDisconnect();
            }
        });
    };
    events.CertificateFaults = [this](const std::vector<TTlsFault>& faults,
                                      const std::string& print) {
        if (!Trusted.empty() && print == Trusted) {
            // The very certificate the user trusted for this session, whatever its faults.
            Current->IgnoreFaults();
            return;
        }
        // Not ignored: the handshake fails, and nothing is ever written on this link.
        Refuse({Trusted.empty() ? faults : std::vector<TTlsFault>{}, !Trusted.empty(), print});
    };
    events.Encrypted = [this](const std::string& print) {
        // A trusted certificate stays the only one taken, even one the authorities vouch for.
        if (!Trusted.empty() && print != Trusted) {
            Refuse({{}, true, print});
            Current->Abort();
            return;
        }
        ReportConnect();
    };
    return events;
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

void TClientSocket::SetSecurity(bool tls, const std::string& trustedFingerprint) {
    Tls = tls;
    Trusted = tls ? trustedFingerprint : std::string();
    if (tls && !Secure) {
        if (const TNetModule* module = NetModule()) {
            Secure.reset(module->MakeSecureLink(Events(), kReadBufferBytes));
        }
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
    return Opened && Current->Available() > 0;
}

std::optional<TSocketError> TClientSocket::ErrorKind(TLinkFailure failure, bool wasConnected) {
    switch (failure) {
    case TLinkFailure::RemoteClosed:
        return std::nullopt;
    case TLinkFailure::Unreachable:
        return wasConnected ? TSocketError::Receive : TSocketError::Connect;
    case TLinkFailure::Local:
        return wasConnected ? TSocketError::General : TSocketError::Connect;
    case TLinkFailure::Other:
        break;
    }
    return TSocketError::General;
}

void TClientSocket::Open(const std::string& host, std::uint16_t port) {
    Close();
    ++Generation;
    ReadPosted = false;
    Opened = true;
    WasConnected = false;
    Refused = false;
    const QString name = QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()));
    if (Tls && !Secure) {
        // No TLS without the network module: the session learns it could not connect.
        Current = &Plain;
        Post([this] {
            if (OnError) {
                OnError(TSocketError::Connect);
            }
        });
        return;
    }
    Current = Tls ? Secure.get() : static_cast<ILink*>(&Plain);
    Current->Connect(name, port);
}

void TClientSocket::Close() {
    // The core runs its own disconnection handling: nothing of this connection reaches it now.
    Opened = false;
    ++Generation;
    ReadPosted = false; // a read still queued belongs to the old connection and is dropped
    // What was written last (the "quit" of a reconnect) leaves before the link goes.
    if (Current->IsConnected()) {
        Current->Flush();
    }
    Current->Abort();
    WasConnected = false;
}

void TClientSocket::Send(std::string_view bytes) {
    if (!Opened || !Current->IsConnected()) {
        return;
    }
    // Nothing, a password least of all, goes on a TLS link before its certificate passed.
    if (Tls && (Refused || !Current->IsEncrypted())) {
        return;
    }
    Current->Write(bytes);
}

std::size_t TClientSocket::Read(char* buffer, std::size_t capacity) {
    if (!Opened) {
        return 0;
    }
    // Whole reads only: the limit ends the event after the read that reaches it.
    if (ReadLimit > 0 && ReadSoFar >= ReadLimit) {
        return 0;
    }
    const std::size_t n = Current->Read(buffer, capacity);
    ReadSoFar += n;
    return n;
}

} // namespace ivok
