// SPDX-License-Identifier: GPL-2.0-or-later
#include "ivok_accessible.h"

#include "text_in_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace ivok {
namespace {

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    if (!IsProgramWindowClass(className) || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) {
        return nullptr;
    }
    // A plain widget is a "filler" to a screen reader, which then has no title to speak; as a
    // window its name is its title.
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

bool IsProgramWindowClass(const QString& className) {
    return className == QLatin1String("ivok::TFormIVOK") ||
           className == QLatin1String("ivok::TFormAway");
}

void RegisterAccessibility() {
    RegisterTextInAccessible();
    static const bool registered = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)registered;
}

} // namespace ivok
