// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader's questions cost on a full text window: the window is filled to its
// capacity with chat lines, then each question is asked many times near the end of the text,
// where a reader asks. Also the cost of the change notices while no assistive software is
// active, which is what every read pays.
//
//   QT_QPA_PLATFORM=offscreen text_in_accessible_bench [questions]
#include "text_in.h"
#include "text_in_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void Measure(const char* name, int times, const std::function<void(int)>& question) {
    const auto start = Clock::now();
    for (int i = 0; i < times; ++i) {
        question(i);
    }
    const double micro =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / times;
    std::printf("%-40s %10.3f us\n", name, micro);
}

} // namespace

int main(int argc, char** argv) {
    const int times = argc > 1 ? std::atoi(argv[1]) : 20000;
    QApplication app(argc, argv);
    ivok::RegisterTextInAccessible();
    ivok::TTextIn text;
    ivok::TFontParam look;
    look.Size = 10;
    text.BeginBatch();
    for (int i = 0; text.CharacterCount() < ivok::TTextIn::kMaxLength - 200; ++i) {
        text.AppendText("<Ann> line " + std::to_string(i) + ", the quick brown fox jumps over.",
                        look);
    }
    text.EndBatch();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&text);
    QAccessibleTextInterface* reader = iface->textInterface();
    const int count = reader->characterCount();
    std::printf("%d characters in %d lines, assistive software active: %s\n", count,
                text.LineCount(), QAccessible::isActive() ? "yes" : "no");

    int start = 0;
    int end = 0;
    long sink = 0;
    Measure("characterCount", times, [&](int) { sink += reader->characterCount(); });
    Measure("text of 80 characters", times,
            [&](int i) { sink += reader->text(count - 80 - i % 1000, count - i % 1000).size(); });
    Measure("the last line", times, [&](int) {
        sink += reader->textAtOffset(-1, QAccessible::LineBoundary, &start, &end).size();
    });
    Measure("the word at an offset", times, [&](int i) {
        sink += reader->textAtOffset(count - 1 - i % 1000, QAccessible::WordBoundary, &start, &end)
                    .size();
    });
    Measure("the sentence at an offset", times, [&](int i) {
        sink +=
            reader->textAtOffset(count - 1 - i % 1000, QAccessible::SentenceBoundary, &start, &end)
                .size();
    });
    Measure("the line before the last", times, [&](int) {
        sink += reader->textBeforeOffset(-1, QAccessible::LineBoundary, &start, &end).size();
    });
    Measure("attributes at an offset", times,
            [&](int i) { sink += reader->attributes(count - 1 - i % 1000, &start, &end).size(); });
    Measure("text appended notice, inactive", times * 100,
            [&](int) { ivok::AccessibleTextAppended(text, count - 40); });
    Measure("selection notice, inactive", times * 100,
            [&](int) { ivok::AccessibleSelectionChanged(text); });
    std::printf("(%ld)\n", sink);
    return 0;
}
