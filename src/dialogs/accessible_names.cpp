// SPDX-License-Identifier: GPL-2.0-or-later
#include "accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>

namespace ivok {

namespace {

// Tells assistive software what a non-editable drop-down is called, what it shows and how to open
// it, and names the icons of message boxes. Once RegisterNamedComboAccessible has installed the
// factory, Qt asks it for an interface when a widget is first queried. That interface stores no
// text: it reads name and value from the box at each query, so later changes are seen.
class TNamedComboAccessible : public QAccessibleWidget {
public:
    explicit TNamedComboAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return ComboName(*Box());
        case QAccessible::Value:
            return Box()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
    // The pop-up list is the one child, as the list a reader walks for the choices.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Must agree with child(): the list is index 0, and any other object gives -1.
        return child != nullptr && child->object() == Box()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        // Both actions toggle the list, so pressing again closes it.
        if (Box()->view()->isVisible()) {
            Box()->hidePopup();
        } else {
            Box()->showPopup();
        }
    }

private:
    // The cast holds because the factory makes this interface for a QComboBox only.
    QComboBox* Box() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* NamedComboFactory(const QString& className, QObject* object) {
    // Qt offers a widget's class name and then those of its base classes, so subclasses of
    // QComboBox are caught here as well. A null result leaves the widget, editable boxes included,
    // to Qt's other factories.
    if (className == QLatin1String("QComboBox") && object != nullptr && object->isWidgetType()) {
        if (auto* box = qobject_cast<QComboBox*>(object); box != nullptr && !box->isEditable()) {
            return new TNamedComboAccessible(box);
        }
    }
    return nullptr;
}

} // namespace

void RegisterNamedComboAccessible() {
    // A static local is initialised once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboFactory);
        return true;
    }();
    (void)installed;
}

QString CaptionAsName(QString caption) {
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

QString ComboName(const QComboBox& box) {
    if (!box.accessibleName().isEmpty()) {
        return box.accessibleName();
    }
    // The search covers the whole window because the label need not share the box's parent. The
    // first buddy found wins, and without one the name is empty.
    for (const QLabel* label : box.window()->findChildren<QLabel*>()) {
        if (label->buddy() == &box) {
            return CaptionAsName(label->text());
        }
    }
    return {};
}

void NameCombo(QComboBox& box, const QString& name) {
    box.setAccessibleName(name);
    // The list is a widget with an interface of its own and does not take over the box's name.
    box.view()->setAccessibleName(name);
}

void NameBoxIcon(QMessageBox& box) {
    // This is the object name Qt itself gives the icon label; if it is not found, the box stays as
    // it is.
    auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (icon == nullptr) {
        return;
    }
    switch (box.icon()) {
    case QMessageBox::Warning:
        icon->setAccessibleName(QStringLiteral("Warning"));
        break;
    case QMessageBox::Critical:
        icon->setAccessibleName(QStringLiteral("Error"));
        break;
    case QMessageBox::Question:
        icon->setAccessibleName(QStringLiteral("Question"));
        break;
    case QMessageBox::Information:
        icon->setAccessibleName(QStringLiteral("Information"));
        break;
    case QMessageBox::NoIcon:
        break;
    }
}

} // namespace ivok
