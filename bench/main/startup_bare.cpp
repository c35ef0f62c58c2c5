// SPDX-License-Identifier: GPL-2.0-or-later
// The yardstick of startup_bench: a bare Qt program that shows one empty window as large as
// the client's first window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(650, 257);
    window.show();
    return app.exec();
}
