// SPDX-License-Identifier: GPL-2.0-or-later
// Plain TCP over the system's sockets, watched by the event loop. Most sessions are plain, and
// this needs nothing beyond Qt Core: the network library (and the Kerberos and proxy libraries
// it brings) is loaded only for a TLS session.
#pragma once

#include "link.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <sys/socket.h>
#include <vector>

namespace ivok {

class TPlainLink final : public QObject, public ILink {
public:
    // How long one address may take to answer before the next is tried.
    static constexpr int kConnectTimeoutMs = 30000;

    // Takes at most `readBufferBytes` from the system ahead of the reader; past it the rest
    // waits in the system and in the server.
    TPlainLink(TLinkEvents events, std::size_t readBufferBytes, QObject* parent = nullptr);
    ~TPlainLink() override;

    void Connect(const QString& host, std::uint16_t port) override;
    bool IsConnected() const override { return State == TState::Connected; }
    bool IsEncrypted() const override { return false; }
    void SetLowDelay() override;
    bool LowDelay() const override;
    std::size_t Available() const override { return In.size() - InBegin; }
    std::size_t Read(char* buffer, std::size_t capacity) override;
    void Write(std::string_view bytes) override;
    void Flush() override;
    void Disconnect() override;
    void Abort() override;
    void IgnoreFaults() override {}

    struct TAddress {
        sockaddr_storage Address{};
        socklen_t Length = 0;
    };

private:
    enum class TState { Idle, LookingUp, Connecting, Connected, Closing };
    struct TLookup;

    void LookedUp(std::vector<TAddress> addresses);
    void TryNextAddress();
    void ConnectAnswered();
    void ReadSome();
    void WriteSome();
    // Ends the connection for `failure`: the failure, then the disconnection if it stood.
    void Fail(TLinkFailure failure);
    void CloseSocket();
    // Calls `event` unless it is unset; false when the handler ended or replaced this
    // connection, so the caller stops.
    template <typename F, typename... Args> bool Tell(const F& event, Args&&... args);

    TLinkEvents Events;
    std::size_t ReadBufferBytes;
    TState State = TState::Idle;
    int Socket = -1;
    std::uint64_t Generation = 0;
    std::unique_ptr<QSocketNotifier> ReadNotifier;
    std::unique_ptr<QSocketNotifier> WriteNotifier;
    QTimer ConnectTimer;
    std::shared_ptr<TLookup> Lookup;
    std::vector<TAddress> Addresses;
    std::size_t NextAddress = 0;
    TLinkFailure LastFailure = TLinkFailure::Unreachable;
    std::vector<char> In;
    std::size_t InBegin = 0;
    std::string Out;
    std::size_t OutBegin = 0;
};

// What a system error means to the session.
TLinkFailure LinkFailureOf(int error);

} // namespace ivok
