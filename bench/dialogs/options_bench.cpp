// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the options dialog: the first show fills its pages (the session and style names, the
// default session read from the file), later shows only take the preferences again. Timed from
// the show until the dialog has been laid out and painted once, in CPU time, with a small file and
// with 500 sessions and 500 styles.
//
//   QT_QPA_PLATFORM=offscreen options_bench [repeats]
#include "options.h"

#include "temp_folder.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The benchmark's folder, also its configuration home.
struct Folder : ivok::test::TTempFolder {
    Folder() : TTempFolder("ivok-bench") { ivok::test::UseAsConfigHome(Path()); }
};

// A settings file with `count` sessions and `count` styles, each in its own section.
std::string SettingsText(int count) {
    std::string sessions;
    std::string styles;
    std::string sections;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        sessions += (i > 0 ? "," : "") + std::string("C_Session ") + n;
        styles += (i > 0 ? "," : "") + std::string("S_Style ") + n;
        sections += "[C_Session " + n + "]\nServer=host" + n + ".example\nPort=4000\nLogin=u" + n +
                    "\nStyle=S_Style " + n + "\nBootCmd=say hi\n";
        sections += "[S_Style " + n + "]\nFont=Courier New\nBackground=0xEEFFEE,0xC0C0C0\n" +
                    "Default=0x0,8,n\nEcho=0x880000,8,n\nButtons=yes\nButton1=Hi,say hi\n";
    }
    return "[Main]\nAutorun=yes\nDefaultConfiguration=C_Session " + std::to_string(count / 2) +
           "\nKeepAlive=5,say hi\nAllConfigurations=" + sessions + "\nAllStyles=" + styles + "\n" +
           sections;
}

// CPU time of this thread: the machine may be busy with other work.
double CpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double OpenMs(ivok::TFormOptions& form) {
    const double start = CpuMs();
    form.show();
    form.repaint();
    QApplication::processEvents();
    const double ms = CpuMs() - start;
    form.done(ivok::mrCancel);
    QApplication::processEvents();
    return ms;
}

void Measure(int count, int repeats, bool print = true) {
    Folder folder;
    std::ofstream(folder.Path() + "/SETTINGS.OCF") << SettingsText(count);
    ivok::TSettings settings;
    settings.OpenSettings(folder.Path());
    ivok::TMainParam handOver;
    settings.ReadMainParam(handOver);

    const double createStart = CpuMs();
    ivok::TFormOptions form(settings, handOver, "Linux");
    const double createMs = CpuMs() - createStart;
    const double firstMs = OpenMs(form);
    std::vector<double> again;
    for (int i = 0; i < repeats; ++i) {
        again.push_back(OpenMs(form));
    }
    std::sort(again.begin(), again.end());
    if (print) {
        std::printf("%4d sessions and styles (CPU time): created %.2f ms, first open %.2f ms, "
                    "open again median %.2f ms (max %.2f ms over %d)\n",
                    count, createMs, firstMs, again[again.size() / 2], again.back(), repeats);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // The first dialog of the process also pays for the style, the fonts and the platform.
    Measure(2, 1, false);
    Measure(2, repeats);
    Measure(500, repeats);
    return 0;
}
