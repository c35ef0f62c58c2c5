// SPDX-License-Identifier: GPL-2.0-or-later
// The search over a full conversation window (1 048 575 characters in about 24 500 lines):
// the time of one whole search, and the longest slice the window's event loop would wait for
// with the slice budget it uses; then 20 highlight rules and link finding over the same lines.
// Last, the find bar itself over a full text window: the time from typing to the status, and
// the longest the event loop is held while the search runs in its slices.
// Prints the figures; no pass or fail.
#include "find_bar.h"
#include "highlight.h"
#include "link_finder.h"
#include "qt_pattern_engine.h"
#include "text_in.h"
#include "text_search.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::vector<std::string> FullWindow() {
    static const char* const words[] = {"hello", "there", "how",  "are",    "you",  "today",
                                        "the",   "chat",  "room", "server", "line", "again"};
    std::vector<std::string> lines;
    std::size_t total = 0;
    std::size_t n = 0;
    while (true) {
        std::string line = "<user" + std::to_string(n % 40) + "> ";
        std::size_t w = n;
        while (line.size() < 40) {
            line += words[w++ % 12];
            line += ' ';
        }
        if (n % 600 == 0) {
            line += "pizza";
        }
        if (n % 50 == 0) {
            line += " https://example.org/page_(" + std::to_string(n) + ").";
        }
        if (total + line.size() + 1 > 1048575) {
            break;
        }
        total += line.size() + 1;
        lines.push_back(std::move(line));
        ++n;
    }
    std::printf("window: %zu lines, %zu characters\n", lines.size(), total);
    return lines;
}

// The find bar over a text window holding `lines`: typing `word`, then the event loop runs
// until the status is shown; each turn of the loop is timed.
void FindBarOverFullWindow(const std::vector<std::string>& lines) {
    using namespace ivok;
    QWidget frame;
    frame.resize(800, 600);
    auto* text = new TTextIn(&frame);
    text->setGeometry(0, 0, 800, 560);
    auto* bar = new TFindBar(*text, &frame);
    bar->setGeometry(0, 560, 800, 40);
    frame.show();
    const TFontParam look{10, 0, 0};
    text->BeginBatch();
    for (const std::string& line : lines) {
        text->AppendText(line, look);
    }
    text->EndBatch();
    text->Flush();
    std::printf("text window: %d lines, %d characters\n", text->LineCount(),
                text->CharacterCount());
    // The bar's first showing (its widgets polished and painted) before anything is typed, as
    // Ctrl+F does it.
    const auto opening = Clock::now();
    bar->Open();
    QCoreApplication::processEvents();
    std::printf("find bar opened and painted: %.2f ms\n", Ms(Clock::now() - opening));
    for (const char* word : {"pizza", "user7", "pi[z]+a", "pizza", "user7", "pi[z]+a"}) {
        bar->Regex->setChecked(word[2] == '[');
        bar->Pacer().Reset();
        std::vector<double> turns;
        const auto start = Clock::now();
        bar->Field->setText(QString::fromLatin1(word));
        while (bar->StatusText().isEmpty() || !bar->Search().Done(std::size_t(text->LineCount()))) {
            const auto turn = Clock::now();
            QCoreApplication::processEvents();
            turns.push_back(Ms(Clock::now() - turn));
        }
        const double total = Ms(Clock::now() - start);
        std::printf("find bar %-8s %s: typing to status %.2f ms, %zu loop turns, longest turn "
                    "%.2f ms\n",
                    word, bar->StatusText().toLatin1().constData(), total, turns.size(),
                    turns.empty() ? 0.0 : *std::max_element(turns.begin(), turns.end()));
        // The same, its parts apart: the search with its selection, then a paint.
        bar->Field->clear();
        bar->Pacer().Reset();
        auto part = Clock::now();
        bar->Field->setText(QString::fromLatin1(word));
        bar->Finish();
        const double search = Ms(Clock::now() - part);
        part = Clock::now();
        text->Flush();
        std::printf("    search and selection %.2f ms, a paint %.2f ms\n", search,
                    Ms(Clock::now() - part));
        bar->Field->clear();
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace ivok;
    QApplication app(argc, argv);
    const std::vector<std::string> lines = FullWindow();
    const TTextSearch::TLineSource source = [&lines](std::size_t i) {
        return std::string_view(lines[i]);
    };
    const TQtPatternEngine engine;
    const struct {
        const char* Name;
        TFindQuery Query;
    } searches[] = {{"word", {"pizza", false, false}},
                    {"word, case kept", {"pizza", true, false}},
                    {"expression", {"pi[z]+a", false, true}}};
    for (const auto& s : searches) {
        std::vector<double> whole;
        double longestSlice = 0;
        std::size_t found = 0;
        for (int run = 0; run < 10; ++run) {
            TTextSearch search;
            const auto start = Clock::now();
            search.Start(s.Query, &engine);
            search.Step(source, lines.size(), static_cast<std::size_t>(-1));
            whole.push_back(Ms(Clock::now() - start));
            found = search.Matches().size();
            // Sliced as a window would run it: 16 KB a slice.
            TTextSearch sliced;
            sliced.Start(s.Query, &engine);
            bool done = false;
            while (!done) {
                const auto sliceStart = Clock::now();
                done = sliced.Step(source, lines.size(), 16 * 1024);
                longestSlice = std::max(longestSlice, Ms(Clock::now() - sliceStart));
            }
        }
        std::sort(whole.begin(), whole.end());
        std::printf("search %-16s %zu matches: whole search median %.2f ms (min %.2f, max %.2f); "
                    "longest 16 KB slice %.2f ms\n",
                    s.Name, found, whole[whole.size() / 2], whole.front(), whole.back(),
                    longestSlice);
    }

    THighlightRules rules = DefaultHighlightRules();
    static const char* const words[] = {
        "pizza", "cake", "tea", "coffee", "delete", "bob",  "alice", "hello", "urgent", "help",
        "admin", "kick", "ban", "zed",    "quit",   "meet", "later", "party", "news"};
    for (const char* w : words) {
        THighlightRule rule;
        rule.Text = w;
        rules.push_back(rule);
    }
    THighlighter highlighter;
    highlighter.SetRules(rules, &engine);
    highlighter.SetOwnLogin("demo");
    std::size_t hits = 0;
    auto start = Clock::now();
    for (int run = 0; run < 10; ++run) {
        for (const std::string& line : lines) {
            hits += highlighter.Match(line) != nullptr ? 1 : 0;
        }
    }
    const double highlightMs = Ms(Clock::now() - start) / 10;
    std::printf("highlight, %zu rules: %.2f ms for the window (%.0f ns a line), %zu hits\n",
                rules.size(), highlightMs, highlightMs * 1e6 / double(lines.size()), hits / 10);
    std::size_t links = 0;
    start = Clock::now();
    for (int run = 0; run < 10; ++run) {
        for (const std::string& line : lines) {
            links += FindLinks(line).size();
        }
    }
    const double linkMs = Ms(Clock::now() - start) / 10;
    std::printf("links: %.2f ms for the window (%.0f ns a line), %zu links\n", linkMs,
                linkMs * 1e6 / double(lines.size()), links / 10);
    FindBarOverFullWindow(lines);
    return 0;
}
