// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialog_follower.h"

#include "modal_result.h"

#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <utility>

namespace ivok {
namespace {

// Ties a settings page to the dialog it sits in: load runs at once and again at each Show event of
// the dialog, save runs when the dialog finishes with mrOk. The watcher and the connection both
// end with the page, so neither callback outlives it.
class TShowWatcher : public QObject {
public:
    TShowWatcher(QObject* parent, std::function<void()> shown)
        : QObject(parent), Shown(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            Shown();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Shown;
};

} // namespace

void FollowOptionsDialog(QWidget& page, std::function<void()> load, std::function<void()> save) {
    // The page must already have a parent inside the dialog; otherwise window() finds no QDialog,
    // load runs just once and save never.
    if (auto* dialog = qobject_cast<QDialog*>(page.window())) {
        dialog->installEventFilter(new TShowWatcher(&page, load));
        QObject::connect(dialog, &QDialog::finished, &page, [save = std::move(save)](int result) {
            if (result == mrOk) {
                save();
            }
        });
    }
    load();
}

} // namespace ivok
