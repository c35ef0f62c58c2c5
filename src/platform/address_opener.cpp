// SPDX-License-Identifier: GPL-2.0-or-later
#include "address_opener.h"

#include "widget_text.h"

#include <QDesktopServices>
#include <QString>

namespace ivok {

namespace {

bool IsBlankOrControl(QChar c) {
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

QString Trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlankOrControl(text.at(first))) {
        ++first;
    }
    // Stopping at first makes a selection of nothing but blanks come out empty.
    while (last > first && IsBlankOrControl(text.at(last - 1))) {
        --last;
    }
    return text.mid(first, last - first);
}

} // namespace

std::optional<QUrl> AddressToOpen(std::string_view selection) {
    QString text = Trimmed(ToQString(selection));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // An address is one word: blanks or control characters inside mean it is something else.
    for (const QChar c : text) {
        // isSpace adds the Unicode spaces, such as the no-break space U+00A0, which trimming
        // leaves in place.
        if (IsBlankOrControl(c) || c.isSpace()) {
            return std::nullopt;
        }
    }
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        text.prepend(QLatin1String("http://"));
    }

    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("ftp")) {
        // "http:page" parses as a valid URL with a path and no host, so validity alone is not
        // enough.
        if (url.host().isEmpty()) {
            return std::nullopt;
        }
        return url;
    }
    if (scheme == QLatin1String("mailto")) {
        // A mail address sits in the path, not the host; "mailto:?subject=x" names nobody.
        if (url.path().isEmpty()) {
            return std::nullopt;
        }
        return url;
    }
    return std::nullopt;
}

bool OpenAddress(std::string_view selection) {
    const std::optional<QUrl> url = AddressToOpen(selection);
    if (!url) {
        return false;
    }
    QDesktopServices::openUrl(*url);
    return true;
}

} // namespace ivok
