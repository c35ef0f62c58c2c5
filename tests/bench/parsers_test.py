#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""What bench/run-all reads from each benchmark's report: one report as the benchmark printed
it, and the figures that must come out of it.

    parsers_test.py RUN_ALL
"""
import runpy
import sys
import types

sys.dont_write_bytecode = True

SETTINGS_JSON = """{
  "context": {"date": "2026-12-16T05:40:00+00:00", "num_cpus": 2},
  "benchmarks": [
    {"name": "BM_ReadSessionAndStyle", "run_type": "iteration", "real_time": 235.3,
     "cpu_time": 35.5, "time_unit": "us"},
    {"name": "BM_WriteMainParam", "run_type": "iteration", "real_time": 5.9, "cpu_time": 0.5,
     "time_unit": "ms"},
    {"name": "BM_LoadLargeFile/2", "run_type": "iteration", "real_time": 260.9,
     "cpu_time": 259.5, "time_unit": "us"},
    {"name": "BM_LoadLargeFile/2_median", "run_type": "aggregate", "real_time": 1.0,
     "cpu_time": 1.0, "time_unit": "us"}
  ]
}"""

# (parser, the report, the figures expected from it: every key given must match exactly)
CASES = [
    ("parse_main_bench", """\
start-up to first shown window: 212.5 ms (281.3 ms from process start)
burst: 100000 lines, 3737735 bytes in 0.267 s: 375214 lines/s, 14.0 MB/s
text window: 1015337 characters, 72162 lines dropped to the log buffer
users list rows: 3
peak memory (VmHWM):	   38656 kB
accessibility events: 69, 258.9 a second of burst
""", {"burst_s": 0.267, "peak_kb": 38656, "window_ms": 212.5, "events": 69}),
    ("parse_main_bench", """\
start-up to first shown window: 220.0 ms (294.4 ms from process start)
burst: 100000 lines, 3737735 bytes in 0.478 s: 209181 lines/s, 7.8 MB/s
peak memory (VmHWM):	   39480 kB
speech: 52 utterances, 108.8 a second of burst
""", {"burst_s": 0.478, "utterances": 52}),
    ("parse_floor_bench", """\
QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'
floor paint: 100000 lines in 0.329 s
floor loopback: 100000 lines in 0.030 s
""", {"paint_s": 0.329, "loopback_s": 0.03}),
    ("parse_input_bench", """\
read event limit: 65536 bytes
Enter to bytes at the server, idle: 20 keys, median 0.110 ms, p95 1.488 ms, max 1.490 ms
Enter to bytes at the server, during the bursts: 16 keys, median 11.447 ms, p95 32.071 ms, max \
33.071 ms
bursts: 2 x 20000 lines, 0.09 s each on average, keys typed meanwhile: 16
""", {"idle": [0.11, 1.488, 1.49], "busy": [11.447, 32.071, 33.071]}),
    # Of three timed starts of the client and a warm-up, one showed no window.
    ("parse_startup_bench", """\
bare Qt window           run  1: application  589.9 ms, first window  643.6 ms
ivok, first start        run  1: application  559.9 ms, first window  831.2 ms
startup_bench: no window shown (timed out, wait status 9; probe said: app 12)
bare Qt window           run  2: application  782.1 ms, first window  847.5 ms
ivok, first start        run  3: application  547.4 ms, first window  830.5 ms

medians of 3 runs (from spawn):
  bare Qt window           application  686.0 ms, first window  745.6 ms ( 59.5 ms after the \
application), 1.00 times the bare window  "bare"
  ivok, first start        application  553.7 ms, first window  830.9 ms (277.2 ms after the \
application), 1.11 times the bare window  "IVOK 0.3.10"
""", {
        "bare": {"app_ms": 686.0, "shown_ms": 745.6, "own_ms": 59.5, "failed": 0},
        "ivok": {"app_ms": 553.7, "shown_ms": 830.9, "own_ms": 277.2, "failed": 1, "starts": 4,
                 "shown": 2}}),
    # With the window of the client's kinds of controls as a second reference: its series and a
    # start of it that showed no window are not the client's.
    ("parse_startup_bench", """\
bare Qt window           run  1: application  589.9 ms, first window  643.6 ms
/b/bench/main/controls_bare: no window shown (timed out, wait status 9; probe said: app 12)
ivok, first start        run  1: application  559.9 ms, first window  831.2 ms
controls window          run  2: application  600.0 ms, first window  690.0 ms
/b/src/main/ivok: no window shown (ended, wait status 0; probe said: app 12)
bare Qt window           run  2: application  782.1 ms, first window  847.5 ms

medians of 2 runs (from spawn):
  bare Qt window           application  686.0 ms, first window  745.6 ms ( 59.5 ms after the \
application), 1.00 times the bare window  "bare"
  controls window          application  600.0 ms, first window  690.0 ms ( 90.0 ms after the \
application), 0.93 times the bare window  "controls"
  ivok, first start        application  559.9 ms, first window  831.2 ms (271.3 ms after the \
application), 1.11 times the bare window  "IVOK 0.3.10"
""", {
        "bare": {"app_ms": 686.0, "shown_ms": 745.6, "own_ms": 59.5, "failed": 0},
        "controls": {"app_ms": 600.0, "shown_ms": 690.0, "own_ms": 90.0, "failed": 0},
        "ivok": {"app_ms": 559.9, "shown_ms": 831.2, "own_ms": 271.3, "failed": 1, "starts": 3,
                 "shown": 1}}),
    ("parse_idle_bench", """\
bare Qt window, focused: VmRSS 24.3 MB (anonymous 2.3 MB), wake-ups 0.0/s (window thread), \
0.1/s (all threads)
Qt window with the client's kinds of controls, focused: VmRSS 30.2 MB (anonymous 3.0 MB), \
wake-ups 4.3/s (window thread), 6.3/s (all threads)
ivok logged in, focused: VmRSS 36.6 MB (anonymous 4.0 MB), wake-ups 3.1/s (window thread), \
6.0/s (all threads)
""", {"bare Qt window, focused": {"rss_mb": 24.3, "anon_mb": 2.3, "main_wakeups": 0.0,
                                  "all_wakeups": 0.1},
      "Qt window with the client's kinds of controls, focused": {
          "rss_mb": 30.2, "anon_mb": 3.0, "main_wakeups": 4.3, "all_wakeups": 6.3},
      "ivok logged in, focused": {"rss_mb": 36.6, "anon_mb": 4.0, "main_wakeups": 3.1,
                                  "all_wakeups": 6.0}}),
    # The aggregates of the repetitions are left out: only the runs count.
    ("parse_core_read_bench", """{"benchmarks": [
  {"name": "BM_ClientSocketRead", "run_type": "iteration", "bytes_per_second": 109387553.3,
   "lines/s": 2384076.7},
  {"name": "BM_ClientSocketRead", "run_type": "iteration", "bytes_per_second": 122263544.8,
   "lines/s": 2664705.9},
  {"name": "BM_ClientSocketRead_median", "run_type": "aggregate",
   "bytes_per_second": 115825549.0, "lines/s": 2524391.3}]}
""", {"mb_s": [109.3875533, 122.2635448], "lines_s": [2384076.7, 2664705.9]}),
    ("parse_soak_bench", """\
lines: 300000, sampled every 100000; VmRSS at start 23232 KB
      line   VmRSS MB window chars   away chars        seconds
text window full at about line 22649: VmRSS 38.1 MB
    100651       38.9      1028170       522386            0.9
away window full at about line 202645: VmRSS 41.2 MB
    202646       41.2       948916       931789            1.6
    300000       41.5      1004368       923240            2.0
300000 lines in 2.0 s (148345 lines/s)
samples after both windows filled: VmRSS 41.2 to 41.5 MB (+0.0 / +0.3 MB from the value when \
the away window filled)
log buffer: 280081 lines, spool file in the cache folder
log written in 0.20 s, 300009 lines, 300000 numbered: every line, in order; VmRSS after 43.2 MB, \
peak (VmHWM) 43.4 MB
spool file removed at the end: yes
""", {"lines": 300000, "run_s": 2.0, "lines_s": 148345, "start_mb": 22.6875,
      "text_full": [22649, 38.1], "away_full": [202645, 41.2], "after_mb": [41.2, 41.5],
      "samples_mb": [38.9, 41.2, 41.5], "log_s": 0.2, "in_order": True, "peak_mb": 43.4,
      "spool_removed": True}),
    ("parse_soak_bench", """\
lines: 300000, sampled every 100000; VmRSS at start 23232 KB
300000 lines in 2.0 s (148345 lines/s)
log written in 0.20 s, 299999 lines, 299999 numbered: FAILED: lines missing or out of order; \
VmRSS after 43.2 MB, peak (VmHWM) 43.4 MB
spool file removed at the end: NO
""", {"text_full": None, "away_full": None, "after_mb": None, "in_order": False,
      "spool_removed": False}),
    ("parse_notify_bench", """\
tell to Notify call: 20 tells, median 433 us, p99 6490 us, max 6500 us
burst of 5000 tells from 5 senders: handed in 2 ms, settled after 9 ms; 13 Notify calls, 5 \
senders, at most 1 bubble id per sender; last "b2 (1000)"
""", {"tells": 20, "median_us": 433, "p99_us": 6490, "max_us": 6500, "burst": 5000,
      "senders": 5, "handed_ms": 2, "settled_ms": 9, "calls": 13, "bubbles": 1,
      "last": "b2 (1000)"}),
    ("parse_f1_focus", """\
first open  F1 -> dialog focus   270.7 ms, focus events within 2 s: 4, in the dialog: 2
again       F1 -> dialog focus   132.3 ms, focus events within 2 s: 3, in the dialog: 1
again       F1 -> dialog focus       nan ms, focus events within 2 s: 0, in the dialog: 0
""", {"first_ms": 270.7, "again_ms": [132.3, None], "events": [4, 3, 0],
      "dialog_events": [2, 1, 0]}),
    # An earlier listener told all the events only.
    ("parse_f1_focus", """\
first open  F1 -> dialog focus   270.7 ms, focus events within 2 s: 4
again       F1 -> dialog focus   132.3 ms, focus events within 2 s: 2
""", {"first_ms": 270.7, "again_ms": [132.3], "events": [4, 2]}),
    ("parse_find_bench", """\
window: 23900 lines, 1048503 characters
search word             40 matches: whole search median 1.10 ms (min 0.86, max 9.22); longest \
16 KB slice 4.41 ms
search expression       40 matches: whole search median 14.63 ms (min 13.61, max 23.91); \
longest 16 KB slice 10.05 ms
highlight, 20 rules: 12.73 ms for the window (533 ns a line), 11948 hits
links: 5.18 ms for the window (217 ns a line), 478 links
text window: 23901 lines, 1048503 characters
find bar opened and painted: 81.78 ms
find bar pizza    1 of 40: typing to status 18.20 ms, 2 loop turns, longest turn 16.31 ms
    search and selection 1.79 ms, a paint 13.65 ms
find bar pi[z]+a  1 of 40: typing to status 38.73 ms, 3 loop turns, longest turn 21.22 ms
    search and selection 18.14 ms, a paint 9.15 ms
find bar pizza    1 of 40: typing to status 2.18 ms, 1 loop turns, longest turn 2.16 ms
    search and selection 17.47 ms, a paint 0.96 ms
""", {"lines": 23901, "chars": 1048503, "rules": 20, "rule_ns": 533, "link_ns": 217,
      "open_ms": 81.78,
      "search": {"word": {"matches": 40, "median_ms": 1.10, "range_ms": [0.86, 9.22],
                          "slice_ms": 4.41},
                 "expression": {"matches": 40, "median_ms": 14.63, "range_ms": [13.61, 23.91],
                                "slice_ms": 10.05}},
      "bar": {"pizza": {"status": "1 of 40", "total_ms": [18.20, 2.18], "turns": [2, 1],
                        "longest_ms": [16.31, 2.16], "search_ms": [1.79, 17.47],
                        "paint_ms": [13.65, 0.96]},
              "pi[z]+a": {"status": "1 of 40", "total_ms": [38.73], "turns": [3],
                          "longest_ms": [21.22], "search_ms": [18.14], "paint_ms": [9.15]}}}),
    ("parse_text_accessible", """\
1048390 characters in 21191 lines, assistive software active: no
characterCount                                0.008 us
attributes at an offset                      29.115 us
text appended notice, inactive                0.005 us
(524374711)
""", {"chars": 1048390, "lines": 21191,
      "us": {"characterCount": 0.008, "attributes at an offset": 29.115,
             "text appended notice, inactive": 0.005}}),
    ("parse_options_bench", """\
   2 sessions and styles (CPU time): created 12.16 ms, first open 11.19 ms, open again median \
3.72 ms (max 3.90 ms over 3)
 500 sessions and styles (CPU time): created 11.32 ms, first open 10.68 ms, open again median \
7.04 ms (max 7.63 ms over 3)
""", {"2": {"created_ms": 12.16, "first_ms": 11.19, "again_ms": 3.72, "again_max_ms": 3.90},
      "500": {"created_ms": 11.32, "first_ms": 10.68, "again_ms": 7.04, "again_max_ms": 7.63}}),
    ("parse_settings_bench", SETTINGS_JSON,
     {"BM_ReadSessionAndStyle": {"real_ms": 0.2353, "cpu_ms": 0.0355},
      "BM_WriteMainParam": {"real_ms": 5.9, "cpu_ms": 0.5},
      "BM_LoadLargeFile/2": {"real_ms": 0.2609, "cpu_ms": 0.2595}}),
    ("parse_big_file", """\
file                          50.0 MB (388774 sessions)
start (check, main, session, style)   0.471 s
the last session and its style        0.005 s
options OK (one key)                   0.105 s
close (positions, preferences)         0.260 s
peak memory after start        70.5 MB (1.41 x the file)
peak memory over the run       82.4 MB (1.65 x the file)
""", {"file_mb": 50.0, "sessions": 388774, "start_s": 0.471, "last_s": 0.005, "ok_s": 0.105,
      "close_s": 0.26, "peak_mb": 82.4}),
    ("parse_kills", """\
kills 10, writes A 9 B 10, failed writes 1, lost changes 2, damaged 3, copies left 4
""", {"kills": 10, "writes": 19, "failed": 1, "lost": 2, "damaged": 3, "left": 4}),
    ("parse_connection_bench", """\
runs: 2
login, plain TCP:   median 157.3 ms
login, TLS:         median 223.1 ms (added by TLS: 65.9 ms)
reconnect, plain:   median 142.1 ms (attempt start to logged in)
reconnect, TLS:     median 232.6 ms
""", {"runs": 2, "plain_ms": 157.3, "tls_ms": 223.1, "again_plain_ms": 142.1,
      "again_tls_ms": 232.6}),
]


def close(a, b):
    """Equal, floats to a part in a million (figures are converted between units)."""
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(close(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)) and \
            not isinstance(a, bool) and not isinstance(b, bool):
        return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b))
    return a == b


def main():
    # The script's functions, without running it (it has no .py name to import it by).
    run_all = types.SimpleNamespace(**runpy.run_path(sys.argv[1], run_name="run_all"))
    failed = 0
    for parser, report, expected in CASES:
        got = getattr(run_all, parser)(report)
        for key, want in expected.items():
            if key not in got or not close(got[key], want):
                print(f"{parser}: {key} is {got.get(key)!r}, expected {want!r}")
                failed += 1
    # A report without its figures is an error, never a figure of zero.
    for parser, _, _ in CASES:
        try:
            getattr(run_all, parser)("QStandardPaths: XDG_RUNTIME_DIR not set\n{}")
        except (RuntimeError, ValueError, KeyError):
            continue
        print(f"{parser}: took a report without figures")
        failed += 1
    print(f"{len(CASES) * 2 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
