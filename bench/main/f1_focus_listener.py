# SPDX-License-Identifier: GPL-2.0-or-later
"""Starts the demo server and the client logged in to it from a fresh settings folder, presses F1 and times the first focus event of
the options dialog as AT-SPI delivers it, then Escape; the first round is the cold open."""
import os
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

SETTINGS = """[Main]
Autorun=yes
DefaultConfiguration=C_Bench
AllConfigurations=C_Bench
AllStyles=S_Default

[C_Bench]
Server=127.0.0.1
Port={port}
Login=bench
Password=bench
Style=S_Default

[S_Default]
Font=Terminal
Background=0xEEFFEE,0xC0C0C0
Default=0x0,8,n
Buttons=no
"""

program, server, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
with socket.socket() as probe:
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
demo = subprocess.Popen([server, "--host", "127.0.0.1", "--port", str(port), "--guest", "--quiet"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(0.5)
folder = tempfile.mkdtemp(prefix="f1-bench-")
with open(os.path.join(folder, "SETTINGS.OCF"), "w", encoding="ascii") as f:
    f.write(SETTINGS.format(port=port))
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
client = subprocess.Popen([program, "--settings-dir", folder], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

events = []      # (time, top-level role, role, name) of every focus event
pressed = [None]
results = []     # (round, ms to first dialog focus, focus events within 2 s)


def top_level(acc):
    try:
        while acc is not None and acc.parent is not None and \
                acc.parent.getRole() != pyatspi.ROLE_APPLICATION:
            acc = acc.parent
        return acc.getRoleName() if acc is not None else ""
    except Exception:  # the object went away while we walked up
        return ""


def on_focus(event):
    if event.type.startswith("object:state-changed:focused") and not event.detail1:
        return
    src = event.source
    try:
        role, name = src.getRoleName(), src.name
    except Exception:
        role, name = "?", "?"
    events.append((time.monotonic(), top_level(src), role, name))


def key(name):
    subprocess.run(["timeout", "10", "xdotool", "search", "--sync", "--onlyvisible", "--name", "IVOK", "windowfocus", "--sync",
                    "key", name], check=False, stdout=subprocess.DEVNULL)


def round_step(n):
    def press():
        del events[:]
        pressed[0] = time.monotonic()
        key("F1")
        GLib.timeout_add(2000, finish)
        return False

    def finish():
        dialog = [e for e in events if e[1] == "dialog"]
        first = (dialog[0][0] - pressed[0]) * 1000 if dialog else float("nan")
        results.append((n, first, len(events), len(dialog)))
        if os.environ.get("F1_BENCH_VERBOSE"):
            for t, top, role, name in events:
                print(f"  {(t - pressed[0]) * 1000:7.1f} ms  {top!r} {role} {name!r}", file=sys.stderr)
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        if n + 1 < rounds:
            GLib.timeout_add(1500, round_step(n + 1))
        else:
            pyatspi.Registry.stop()
        return False
    return press


pyatspi.Registry.registerEventListener(on_focus, "focus:", "object:state-changed:focused")
GLib.timeout_add(3000, round_step(0))
GLib.timeout_add(60000, lambda: pyatspi.Registry.stop())
pyatspi.Registry.start()
client.terminate()
client.wait()
demo.terminate()
demo.wait()
for n, ms, count, in_dialog in results:
    kind = "first open " if n == 0 else "again      "
    # The events before the dialog's are the main window's, focused again before the key.
    print(f"{kind} F1 -> dialog focus {ms:7.1f} ms, focus events within 2 s: {count}, "
          f"in the dialog: {in_dialog}")
