/*
 * Checks the whole text first, then one character at a time with a surrogate pair taken together,
 * returning the UTF-16 index where the first failing character starts.
 */
#include "toolkit/CodePage.h"

#include "store/Cp1251.h"

qsizetype firstOutsideCodePage1251(const QString& text) {
    if (fitsCp1251(text.toStdString()))
        return -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype size = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!fitsCp1251(text.mid(i, size).toStdString()))
            return i;
        i += size - 1;
    }
    return -1;
}
