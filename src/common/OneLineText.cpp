/*
 * Turns typed or pasted text into one line. oneLineText walks the text once: it replaces each run
 * of line-breaking characters with a single blank and drops the other characters that
 * refusedInOneLine rejects.
 */
#include "common/OneLineText.h"

namespace quendra {

namespace {

// Only these characters become a blank; every other refused character simply vanishes.
bool breaksTheLine(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x09 || u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 ||
           u == 0x2029;
}

}  // namespace

bool refusedInOneLine(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x1F || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QString oneLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // True after a break, so a second break next to it adds no second blank: "a\r\nb" gives "a b".
    bool inBreak = false;
    for (const QChar c : text) {
        // This is tested before refusedInOneLine, which also refuses these characters and would
        // otherwise drop them without a blank.
        if (breaksTheLine(c)) {
            if (!inBreak)
                out.append(QLatin1Char(' '));
            inBreak = true;
            continue;
        }
        if (refusedInOneLine(c))
            continue;  // (a dropped character does not end a run of breaks: "a\r\x01\nb" is "a b")
        inBreak = false;
        out.append(c);
    }
    return out;
}

}  // namespace quendra
