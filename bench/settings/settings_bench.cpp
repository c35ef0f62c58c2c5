// SPDX-License-Identifier: GPL-2.0-or-later
// What the store costs: reading a session and its style at every session start, and the
// writes of the options dialog and of the close (each key reaches the disk before the next).
#include "settings.h"

#include "temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The benchmark's folder, also its configuration home.
struct Folder : ivok::test::TTempFolder {
    Folder() : TTempFolder("ivok-bench") { ivok::test::UseAsConfigHome(Path()); }
};

ivok::TStyleParam FullStyle() {
    ivok::TStyleParam s;
    s.Font = "Courier New";
    s.Count = ivok::kMaxButtons;
    for (int i = 0; i < ivok::kMaxButtons; ++i) {
        s.Button[i] = {"B" + std::to_string(i), "say button " + std::to_string(i)};
    }
    return s;
}

void BM_ReadSessionAndStyle(benchmark::State& state) {
    Folder dir;
    ivok::TSettings store;
    store.OpenSettings(dir.Path());
    store.WriteConfigParam("C_a", {"", "host", "4000", "bob", "pw", "S_a", ""});
    const ivok::TStyleParam style = FullStyle();
    store.WriteStyleParam("S_a", style);
    store.WriteButtonStyles("S_a", style);
    for (auto _ : state) {
        ivok::TConfigParam c;
        ivok::TStyleParam s;
        store.ReadConfigParam(c, "C_a");
        store.ReadStyleParam(s, c.Style);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ReadSessionAndStyle)->Unit(benchmark::kMicrosecond);

void BM_WriteMainParam(benchmark::State& state) {
    Folder dir;
    ivok::TSettings store;
    store.OpenSettings(dir.Path());
    ivok::TMainParam p;
    store.ReadMainParam(p);
    int n = 0;
    for (auto _ : state) {
        p.Autorun = (++n % 2) == 0;
        store.WriteMainParam(p);
    }
}
BENCHMARK(BM_WriteMainParam)->Unit(benchmark::kMillisecond);

void BM_WriteButtonStyles32(benchmark::State& state) {
    Folder dir;
    ivok::TSettings store;
    store.OpenSettings(dir.Path());
    const ivok::TStyleParam style = FullStyle();
    for (auto _ : state) {
        store.WriteButtonStyles("S_a", style);
    }
}
BENCHMARK(BM_WriteButtonStyles32)->Unit(benchmark::kMillisecond);

// Loading a large hand-kept file (500 sessions, about 100 KB) when a handle first reads it,
// with LF, CR LF or CR-only line ends.
void BM_LoadLargeFile(benchmark::State& state) {
    Folder dir;
    const char* ends[] = {"\n", "\r\n", "\r"};
    const std::string eol = ends[state.range(0)];
    std::string text = "[Main]" + eol + "AllConfigurations=C_0" + eol;
    for (int i = 0; i < 500; ++i) {
        const std::string n = std::to_string(i);
        text += "[C_" + n + "]" + eol + "Server=host" + n + ".example" + eol + "Port=4000" + eol +
                "Login=user" + n + eol + "Password=ivok-sb1:" + std::string(60, 'A') + eol +
                "Style=S_Default" + eol + "BootCmd=join room" + n + "\\nsay hi $LOGIN" + eol;
    }
    std::FILE* out = std::fopen((dir.Path() + "/SETTINGS.OCF").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    for (auto _ : state) {
        ivok::TSettings store;
        store.OpenSettings(dir.Path());
        ivok::TConfigParam c;
        store.ReadConfigParam(c, "C_499");
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadLargeFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
