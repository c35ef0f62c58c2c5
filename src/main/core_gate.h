// SPDX-License-Identifier: GPL-2.0-or-later
// TCoreGate: the one right to run the client core, shared by the window's thread and the
// reading thread. A thread that holds it may take it again (a handler re-entered from a dialog's
// loop); the other waits. A holder that must wait for the other thread (a question only the
// window can answer) lets go of it entirely and takes it back afterwards, as a dialog's loop
// lets other events in.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ivok {

class TCoreGate {
public:
    void Enter();
    void Leave();
    bool HeldHere() const;
    // Lets go of every hold of this thread; returns how many to take back.
    int ReleaseAll();
    void TakeBack(int holds);

private:
    mutable std::mutex Mutex;
    std::condition_variable Free;
    std::thread::id Holder;
    int Holds = 0;
};

// Holds the gate for its lifetime.
class TCoreGateHold {
public:
    explicit TCoreGateHold(TCoreGate& gate) : Gate(gate) { Gate.Enter(); }
    ~TCoreGateHold() { Gate.Leave(); }
    TCoreGateHold(const TCoreGateHold&) = delete;
    TCoreGateHold& operator=(const TCoreGateHold&) = delete;

private:
    TCoreGate& Gate;
};

} // namespace ivok
