// SPDX-License-Identifier: GPL-2.0-or-later
// The find bar under a text window: typing searches (at most once per 100 ms of typing), the
// search runs in slices on a zero timer so the keyboard never waits, Enter / Shift+Enter and
// Ctrl+G / Ctrl+Shift+G go to the next / previous match (the current one selected in the window
// and scrolled into view), "3 of 41" shown and given to assistive software as the status's
// name, the matches on screen marked, and a filter that shows only the matching lines in their
// order. Escape closes it and goes back to the end when the reader was there before.
#pragma once

#include "qt_pattern_engine.h"
#include "search_pacer.h"
#include "text_decorator.h"
#include "text_search.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ivok {

class TTextIn;

class TFindBar : public QWidget, public ITextDecorator {
    Q_OBJECT
public:
    // `text` outlives the bar; the filter's window is made in `text`'s parent, over `text`.
    TFindBar(TTextIn& text, QWidget* parent);
    ~TFindBar() override;

    // Shows the bar with the focus in its field; a selection of one line becomes the text.
    void Open();
    // Hides the bar, its marks and the filter; back to the end if the reader was there.
    void Close();
    // The next (or previous) match, finishing the search first if it is still running.
    void Step(bool backward);
    // The bar's height at `width`: one row where every control fits, else the toggles and the
    // status go to a second row, so no caption is ever cut.
    int HeightFor(int width);
    // Whether the keyboard is in the bar (its field, toggles or buttons).
    bool HoldsFocus() const;
    // Runs the pending search and every slice now (tests; the bar does it on its timers).
    void Finish();

    // The words of the status ("3 of 41", "No match", why an expression is refused).
    QString StatusText() const;
    int CurrentMatch() const { return Current; }
    const TTextSearch& Search() const { return Searching; }
    // How long a search after a change waits (0: now), for the typing pace.
    TSearchPacer& Pacer() { return Pace; }

    void Decorate(const std::vector<TVisibleRow>& rows,
                  std::vector<TTextDecoration>& out) const override;

    QLineEdit* Field = nullptr;         // "Find"
    QCheckBox* MatchCase = nullptr;     // "Match case"
    QCheckBox* Regex = nullptr;         // "Regular expression"
    QCheckBox* Filter = nullptr;        // "Only matching lines"
    QPushButton* Previous = nullptr;    // "Previous"
    QPushButton* Next = nullptr;        // "Next"
    QPushButton* CloseButton = nullptr; // "Close"
    QLabel* Status = nullptr;           // named by its text
    QHBoxLayout* FirstRow = nullptr;
    QHBoxLayout* SecondRow = nullptr;
    TTextIn* FilterView = nullptr; // the matching lines, shown over the text window

signals:
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arrange(bool oneRow);
    int OneRowWidth() const;
    void Typed();
    void StartSearch();
    void RunSlices();
    void SearchDone();
    void Select(int index);
    void SetStatus(const QString& text);
    void ShowFilter();
    // The matches found since the filter was filled join it.
    void ExtendFilter();
    void LinesDropped(std::size_t count, std::size_t prepended);

    TTextIn& Text;
    QPointer<TTextIn> TextAlive; // a sibling: the parent may delete it first
    TQtPatternEngine Engine;
    TTextSearch Searching;
    TSearchPacer Pace;
    QElapsedTimer Clock;
    QTimer* PaceTimer = nullptr;
    QTimer* SliceTimer = nullptr;
    int Current = -1;
    bool WasAtEnd = false;
    bool Refused = false;          // the expression was refused: the status says why
    bool Fresh = false;            // the search started over and has not finished yet
    std::size_t FilterShown = 0;   // matches already in the filter's window
    long long FilterLastLine = -1; // the last line copied there
};

} // namespace ivok
