// SPDX-License-Identifier: GPL-2.0-or-later
// The second yardstick of idle_bench.sh: a plain Qt Widgets program, none of the client's code,
// showing at rest the kinds of controls the client's window shows (a read-only text window in a
// fixed-pitch font and a list of names side by side, a one-line edit under them, a status bar
// with two labels), as large as the client's first window. The bare empty window draws no text;
// this one pulls in what any window of this kind costs in Qt (text layout, fonts, the item
// views), so the client's memory can be read against both. No network, no timers: the clock
// text is never updated.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("controls"));

    auto* central = new QWidget(&window);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    auto* messages = new QPlainTextEdit(splitter);
    messages->setAccessibleName(QStringLiteral("Messages"));
    messages->setReadOnly(true);
    messages->setFont(fixed);
    messages->setPlainText(QStringLiteral("Welcome to the server.\n"
                                          "ann: good morning\n"
                                          "bob: morning, ann"));
    auto* users = new QListWidget(splitter);
    users->setAccessibleName(QStringLiteral("Users"));
    users->addItems({QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("cid")});
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    column->addWidget(splitter, 1);

    auto* typing = new QPlainTextEdit(central);
    typing->setAccessibleName(QStringLiteral("Message to send"));
    typing->setFont(fixed);
    typing->setLineWrapMode(QPlainTextEdit::NoWrap);
    typing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    typing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    typing->setFixedHeight(typing->fontMetrics().lineSpacing() + 2 * typing->frameWidth() +
                           2 * static_cast<int>(typing->document()->documentMargin()));
    column->addWidget(typing);
    window.setCentralWidget(central);

    auto* state = new QLabel(QStringLiteral("Connected"), &window);
    state->setAccessibleName(QStringLiteral("Connection"));
    auto* clock = new QLabel(QStringLiteral("09:41"), &window);
    clock->setAccessibleName(QStringLiteral("Time"));
    window.statusBar()->addWidget(state, 1);
    window.statusBar()->addPermanentWidget(clock);

    window.resize(650, 257);
    window.show();
    typing->setFocus();
    return app.exec();
}
