// What the store costs: reading a session and its style at every session start, and the
// writes of the options dialog and of the close (each key reaches the disk before the next).
#include "settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Folder {
    std::string Path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ivok-bench-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
        ::setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
    }
    ~Folder() { std::filesystem::remove_all(Path); }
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
    store.OpenSettings(dir.Path);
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
    store.OpenSettings(dir.Path);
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
    store.OpenSettings(dir.Path);
    const ivok::TStyleParam style = FullStyle();
    for (auto _ : state) {
        store.WriteButtonStyles("S_a", style);
    }
}
BENCHMARK(BM_WriteButtonStyles32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
