// SPDX-License-Identifier: GPL-2.0-or-later
// Every label and button of the dialogs has a keyboard letter of its own on its page.
#include "insert.h"
#include "mnemonics.h"
#include "name.h"
#include "newbutton.h"
#include "options_fixture.h"
#include "select.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ivok::test {
namespace {

// The captions under `root` that should carry a letter: buttons with letters in their text and
// labels that stand for a control.
QStringList Captions(QWidget* root) {
    QStringList captions;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy()) {
            text = label->text();
        }
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) {
            captions << text;
        }
    }
    return captions;
}

// Each caption has a letter, and no letter is used twice (`shared` adds the captions seen
// with every page).
void ExpectOwnLetters(QWidget* root, const QStringList& shared, const char* where) {
    QString used;
    for (const QString& caption : Captions(root) + shared) {
        const QChar letter = MnemonicOf(caption);
        EXPECT_FALSE(letter.isNull()) << where << ": " << caption.toStdString();
        EXPECT_FALSE(!letter.isNull() && used.contains(letter))
            << where << ": " << caption.toStdString() << " repeats "
            << QString(letter).toStdString();
        used += letter;
    }
}

TEST(Mnemonics, TheMarkedLetterOfACaption) {
    const std::pair<const char*, char> cases[] = {
        {"&Ok", 'o'},    {"Save this &session", 's'}, {"Fish && &Chips", 'c'},
        {"Plain", '\0'}, {"Trailing &", '\0'},
    };
    for (const auto& [caption, letter] : cases) {
        EXPECT_EQ(MnemonicOf(QLatin1String(caption)), QChar::fromLatin1(letter)) << caption;
    }
}

TEST(Mnemonics, AssignedLettersSkipThoseTakenAndPreferWordStarts) {
    QWidget page;
    auto* first = new QPushButton(QStringLiteral("Save this style"), &page);
    auto* second = new QPushButton(QStringLiteral("Save this session"), &page);
    AssignMnemonics(&page, QStringLiteral("o"));
    EXPECT_EQ(first->text(), QStringLiteral("&Save this style"));
    EXPECT_EQ(second->text(), QStringLiteral("Save &this session"));
}

TEST_F(OptionsTest, EveryPageOfTheOptionsDialogHasItsOwnLetters) {
    Start();
    const QStringList frame = {Form->GenButtonOk->text(), Form->ButtonCancel->text()};
    for (int page = 0; page < Form->PageControl->count(); ++page) {
        const std::string where = Form->PageControl->tabText(page).toStdString();
        ExpectOwnLetters(Form->PageControl->widget(page), frame, where.c_str());
    }
}

TEST(Mnemonics, ThePromptsAndPickersHaveTheirOwnLetters) {
    TFormName name;
    TFormSelection selection;
    TFormOptionsInsert insert;
    TFormNB editor;
    ExpectOwnLetters(&name, {}, "prompt");
    ExpectOwnLetters(&selection, {}, "session picker");
    ExpectOwnLetters(&insert, {}, "insert choice");
    ExpectOwnLetters(&editor, {}, "button editor");
}

} // namespace
} // namespace ivok::test
