// SPDX-License-Identifier: GPL-2.0-or-later
// Web addresses in a text window: underlined on the rows on screen (found again at each paint,
// nothing kept per line), a pointing hand over them, and a click that made no selection opens
// one. The pointer is placed with the window's width tables: no text layout per mouse move.
#pragma once

#include "text_decorator.h"

#include <QObject>
#include <QPoint>
#include <QString>

namespace ivok {

class TTextIn;

class TTextLinks : public QObject, public ITextDecorator {
    Q_OBJECT
public:
    // A child of `text`, living as long as it does.
    explicit TTextLinks(TTextIn& text);

    void Decorate(const std::vector<TVisibleRow>& rows,
                  std::vector<TTextDecoration>& out) const override;
    // The address under `point` (viewport coordinates), empty over none.
    QString AddressAt(QPoint point) const;

signals:
    void LinkClicked(const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTextIn& Text;
    QPoint PressedAt{-1, -1};
};

} // namespace ivok
