#include "ivok_mnemonics.h"

namespace ivok {

QString WithMnemonic(const QString& caption, QString& taken) {
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i).toLower();
        if (c.isLetter() && !taken.contains(c)) {
            chosen = i;
            taken += c;
            break;
        }
    }
    QString text;
    text.reserve(caption.size() + 4);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i == chosen) {
            text += QLatin1Char('&');
        }
        text += caption.at(i);
        if (caption.at(i) == QLatin1Char('&')) {
            text += QLatin1Char('&');
        }
    }
    return text;
}

} // namespace ivok
