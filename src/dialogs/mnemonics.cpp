// SPDX-License-Identifier: GPL-2.0-or-later
#include "mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace ivok {

namespace {

// Where the letter goes: the first letters of the words first, then any letter or digit.
int ChooseLetter(const QString& caption, const QString& used) {
    // A usable letter is an ASCII letter or digit not yet in `used`. That string holds lower case,
    // so the character is lowered before the comparison.
    const auto free = [&](int i) {
        const QChar c = caption[i];
        return c.isLetterOrNumber() && c.unicode() < 128 && !used.contains(c.toLower());
    };
    // With "b" taken, "Button Command :" gets the C at index 7, a word start, rather than the u at
    // index 1.
    for (int i = 0; i < caption.size(); ++i) {
        const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
        if (wordStart && free(i)) {
            return i;
        }
    }
    // No word start was free. With "c" taken, "Cancel" gets the a at index 1.
    for (int i = 0; i < caption.size(); ++i) {
        if (free(i)) {
            return i;
        }
    }
    return -1;
}

} // namespace

QChar MnemonicOf(const QString& caption) {
    // Stops before the last character, so an "&" at the very end marks nothing. In "Save && &Quit"
    // the doubled "&" is skipped as a pair and the result is "q".
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            continue;
        }
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i; // a written "&"
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

// Works in two passes: the first gathers the letters already marked and the second hands out new
// ones. A caption early in the list therefore cannot take a letter that a later one already has.
QString AssignMnemonics(QWidget* root, QString reserved) {
    QString used = reserved.toLower();
    struct TCaption {
        QWidget* Control;
        QString Text;
    };
    std::vector<TCaption> pending;
    // Buttons first: Ok, Cancel and the like keep their usual letters.
    QList<QWidget*> controls;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        controls.push_back(button);
    }
    for (QLabel* label : root->findChildren<QLabel*>()) {
        controls.push_back(label);
    }
    for (QWidget* control : controls) {
        QString text;
        // A label's letter moves the focus to its buddy, so a label without one is skipped. So is
        // a label set to rich text, where "&" belongs to the markup.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(control);
                   label != nullptr && label->buddy() != nullptr &&
                   label->textFormat() != Qt::RichText) {
            text = label->text();
        } else {
            continue;
        }
        if (text.isEmpty()) {
            continue;
        }
        const QChar mark = MnemonicOf(text);
        if (!mark.isNull()) {
            used += mark;
            continue;
        }
        pending.push_back({control, text});
    }
    for (const TCaption& caption : pending) {
        const int at = ChooseLetter(caption.Text, used);
        // Every letter of the caption is taken, so it stays unmarked.
        if (at < 0) {
            continue;
        }
        // Recorded at once, so the next caption cannot get the same letter.
        used += caption.Text[at].toLower();
        const QString marked = caption.Text.left(at) + QLatin1Char('&') + caption.Text.mid(at);
        if (auto* button = qobject_cast<QAbstractButton*>(caption.Control)) {
            button->setText(marked);
        } else {
            static_cast<QLabel*>(caption.Control)->setText(marked);
        }
    }
    return used;
}

} // namespace ivok
