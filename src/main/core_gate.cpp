// SPDX-License-Identifier: GPL-2.0-or-later
#include "core_gate.h"

namespace ivok {

void TCoreGate::Enter() {
    std::unique_lock lock(Mutex);
    const std::thread::id self = std::this_thread::get_id();
    // A nested Enter on the holder's thread passes at once; with Holds raised from 1 to 2, two
    // Leaves are needed before the other thread gets in.
    Free.wait(lock, [&] { return Holds == 0 || Holder == self; });
    Holder = self;
    ++Holds;
}

void TCoreGate::Leave() {
    std::lock_guard lock(Mutex);
    if (--Holds == 0) {
        Holder = {};
        Free.notify_all();
    }
}

bool TCoreGate::HeldHere() const {
    std::lock_guard lock(Mutex);
    return Holds > 0 && Holder == std::this_thread::get_id();
}

int TCoreGate::ReleaseAll() {
    std::lock_guard lock(Mutex);
    if (Holds == 0 || Holder != std::this_thread::get_id()) {
        return 0;
    }
    const int holds = Holds;
    Holds = 0;
    Holder = {};
    Free.notify_all();
    return holds;
}

void TCoreGate::TakeBack(int holds) {
    if (holds == 0) {
        return;
    }
    std::unique_lock lock(Mutex);
    // Waits for a free gate because the count is set, not added to; a thread still holding it
    // would wait here for itself.
    Free.wait(lock, [&] { return Holds == 0; });
    Holder = std::this_thread::get_id();
    Holds = holds;
}

} // namespace ivok
