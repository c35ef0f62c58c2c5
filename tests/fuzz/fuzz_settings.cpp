// SPDX-License-Identifier: GPL-2.0-or-later
// Loads arbitrary bytes as a settings file, reads every key the program reads, writes records
// back and checks that what was written reads back the same.
#include "ini_file.h"
#include "settings.h"
#include "settings_error.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string& dir = *new std::string([] {
        // Memory-backed when available. The fuzz build of the store also skips its syncs
        // (IVOK_FUZZ_NO_SYNC), which only that build defines.
        std::string pattern =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/ivok-fuzz-XXXXXX" : "/tmp/ivok-fuzz-XXXXXX";
        std::string d = ::mkdtemp(pattern.data());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        if (!std::getenv("XDG_CONFIG_HOME")) {
            ::setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
        }
        return d;
    }());
    return dir;
}

void Fail(const char* what, int line) {
    std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
    std::abort();
}

#define Check(ok)                                                                                  \
    do {                                                                                           \
        if (!(ok)) {                                                                               \
            Fail(#ok, __LINE__);                                                                   \
        }                                                                                          \
    } while (false)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ivok;
    const std::string dir = Folder();
    {
        std::ofstream out(dir + "/SETTINGS.OCF", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TSettings store;
    store.OpenSettings(dir);

    TMainParam main;
    store.ReadMainParam(main);
    Check(main.Configurations && !main.Configurations->empty());
    Check(main.Styles && !main.Styles->empty());
    Check((main.CompletionKey == VK_TAB) != (main.TellKey == VK_TAB));

    // The sessions and styles the file names, and one taken from the input itself.
    std::string section =
        size > 0 ? std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 12))
                 : std::string("C_x");
    std::vector<std::string> sections = *main.Configurations;
    sections.push_back(main.DefaultConfiguration);
    sections.push_back(section);
    for (const std::string& s : *main.Styles) {
        sections.push_back(s);
    }
    if (sections.size() > 6) {
        sections.resize(6);
    }

    for (const std::string& name : sections) {
        TConfigParam config;
        store.ReadConfigParam(config, name);
        TStyleParam style;
        store.ReadStyleParam(style, name);
        Check(style.Count >= 0 && style.Count <= kMaxButtons);
        // Written to sections of their own: a session and a style share key names.
        const std::string configOut = "C" + name;
        const std::string styleOut = "S" + name;
        try {
            store.WriteConfigParam(configOut, config);
            store.WriteStyleParam(styleOut, style);
            store.WriteButtonStyles(styleOut, style);
        } catch (const SettingsNameError&) {
            continue; // a name the file cannot hold is refused, never written
        }
        TConfigParam config2;
        store.ReadConfigParam(config2, configOut);
        // Line breaks are stored as blanks; Style and BootCmd lose trailing blanks.
        auto flat = [](std::string s) {
            for (char& c : s) {
                if (c == '\r' || c == '\n') {
                    c = ' ';
                }
            }
            return s;
        };
        Check(config2.Server == flat(config.Server));
        Check(config2.Login == flat(config.Login));
        Check(config2.Password == config.Password);
        TStyleParam style2;
        store.ReadStyleParam(style2, styleOut);
        Check(style2.Looks == style.Looks);
        Check(style2.Background == style.Background);
        Check(style2.Count == style.Count);
    }

    store.WriteMainParam(main);
    TMainParam again;
    store.ReadMainParam(again);
    Check(again.DefaultConfiguration == main.DefaultConfiguration ||
          main.DefaultConfiguration.find_first_of("\r\n") != std::string::npos);
    Check(again.Autorun == main.Autorun && again.UDMode == main.UDMode);
    Check(again.KeepAliveMinutes == main.KeepAliveMinutes);
    return 0;
}
