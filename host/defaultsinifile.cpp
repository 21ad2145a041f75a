#include "host/defaultsinifile.h"

namespace DefaultsIniFile {

namespace {

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A text as the toolkit's INI reader takes it back: in double quotes, with
// backslash escapes; a control character as \x and its code, and a hex digit
// right after one escaped too (the reader would take it into the code); a
// leading "@" doubled (the reader's mark of a typed value).
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    bool afterCode = false;
    const QString body = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    for (const QChar c : body) {
        const char16_t u = c.unicode();
        const bool code = u < 0x20 || u == 0x7F || (afterCode && isHexDigit(u));
        if (code && u != '\n' && u != '\r' && u != '\t') {
            out += QStringLiteral("\\x%1").arg(uint(u), 0, 16);
            afterCode = true;
            continue;
        }
        afterCode = false;
        switch (u) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c; break;
        }
    }
    return out + QLatin1Char('"');
}

} // namespace

QString format(const PreferenceIniFile::Values& values)
{
    QString numbers = QStringLiteral("[numbers]\n");
    QString texts = QStringLiteral("[texts]\n");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant value = PreferenceIniFile::normalise(it.value());
        if (!value.isValid())
            continue;
        if (value.typeId() == QMetaType::QString)
            texts += QStringLiteral("%1=%2\n").arg(it.key()).arg(quoted(value.toString()));
        else
            numbers += QStringLiteral("%1=%2\n").arg(it.key()).arg(value.toLongLong());
    }
    return numbers + QLatin1Char('\n') + texts;
}

} // namespace DefaultsIniFile
