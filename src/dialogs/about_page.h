// SPDX-License-Identifier: GPL-2.0-or-later
// The About page of the options dialog: a title banner, what the program is, the system it runs
// under and its version. Nothing on it reacts to the user.
#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace ivok {

class TAboutPage : public QWidget {
    Q_OBJECT
public:
    // `osVersionText` is the OS version text of the main window (Windows-1252).
    explicit TAboutPage(const std::string& osVersionText, QWidget* parent = nullptr);

    QLabel* AboBanner = nullptr;
    QLabel* AboWinVersion = nullptr;
    QLabel* AboVersion = nullptr;
};

} // namespace ivok
