// SPDX-License-Identifier: GPL-2.0-or-later
#include "select.h"

#include "accessible_names.h"
#include "dialog_frame.h"
#include "mnemonics.h"
#include "widget_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ivok {

namespace {
// Shows the sessions as sorted bare names and keeps the one picked. Each showing rebuilds the list
// from the record given to SetMainParam, so changes to the sessions appear at the next showing. A
// double-click, the Ok button and accept all end in ListBoxDblClick, which stores the name before
// it closes the dialog; a cancel leaves the earlier name in place.
constexpr int kItemHeight = 13;
constexpr int kVisibleItems = 10;
} // namespace

TFormSelection::TFormSelection(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelection"));
    SetDialogFrame(this, true);
    setWindowTitle(QStringLiteral(" IVOK :"));

    Label1 = new QLabel(QStringLiteral("Please, choose a session :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setUniformItemSizes(true);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1->setBuddy(ListBox);
    ListBox->setAccessibleName(CaptionAsName(Label1->text()));
    // Ten rows of 13 make 130, plus the frame above and below: a frame 1 wide gives 132.
    ListBox->setFixedHeight(kItemHeight * kVisibleItems + 2 * ListBox->frameWidth());
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Keeps Enter on Ok: an auto-default button becomes the default while it has the focus.
    Button2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox);
    layout->addLayout(buttons);

    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { ListBoxDblClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    AssignMnemonics(this);
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

void TFormSelection::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFormSelection::FormShow() {
    ListBox->clear();
    std::vector<QString> names;
    if (HandOver != nullptr && HandOver->Configurations) {
        for (const std::string& section : *HandOver->Configurations) {
            // "C_Home" is listed as "Home". The length test keeps substr in range, so a shorter
            // item gives an empty line.
            names.push_back(ToQString(section.size() > 2 ? section.substr(2) : std::string()));
        }
    }
    // The list sorts its lines without regard to case, as the session lists are shown.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, ListBox);
        item->setSizeHint(QSize(0, kItemHeight));
    }
    if (ListBox->count() > 0) {
        // With the first line current, Ok works at once; an empty list has no current item.
        ListBox->setCurrentRow(0);
    }
}

void TFormSelection::ListBoxDblClick() {
    const QListWidgetItem* item = ListBox->currentItem();
    if (item == nullptr) {
        return; // nothing to choose: the dialog stays open
    }
    Chosen = FromQString(item->text());
    done(mrOk);
}

void TFormSelection::done(int result) {
    // Qt's own Rejected code is turned into mrCancel, so callers see one value for a cancel.
    QDialog::done(result == Rejected ? mrCancel : result);
}

} // namespace ivok
