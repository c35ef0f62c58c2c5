// SPDX-License-Identifier: GPL-2.0-or-later
#include "hash_password_style.h"

#include <QProxyStyle>

namespace ivok {

namespace {

// Answers Qt's query for the password mask character with '#' and hands every other style hint to
// the proxied base style, so the widget otherwise looks as it did before.
class THashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '#';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

std::unique_ptr<QStyle> MakeHashPasswordStyle() {
    return std::make_unique<THashPasswordStyle>();
}

} // namespace ivok
