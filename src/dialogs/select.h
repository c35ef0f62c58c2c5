// SPDX-License-Identifier: GPL-2.0-or-later
// The session picker: lists the sessions of the program's one session list and returns the one
// chosen. Created once and reused; the chosen name stays readable after the dialog closes.
#pragma once

#include "modal_result.h"
#include "settings.h"

#include <QDialog>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace ivok {

class TFormSelection : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelection(QWidget* parent = nullptr);

    // The hand-over preferences whose session list ("C_" + name each) is shown at every
    // showing. The record must outlive the dialog; nullptr shows an empty list.
    void SetMainParam(const TMainParam* handOver) { HandOver = handOver; }

    // The session picked last, without its "C_" prefix (Windows-1252).
    const std::string& ChosenName() const { return Chosen; }

    // The selected line becomes the chosen name and the dialog closes with OK. Run by a
    // double-click in the list and by the Ok button.
    void ListBoxDblClick();

    void done(int result) override;
    void reject() override { done(mrCancel); }
    void accept() override { ListBoxDblClick(); }

    QLabel* Label1 = nullptr;
    QListWidget* ListBox = nullptr;
    QPushButton* Button1 = nullptr; // "Ok"
    QPushButton* Button2 = nullptr; // "Cancel"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    const TMainParam* HandOver = nullptr;
    std::string Chosen;
};

} // namespace ivok
