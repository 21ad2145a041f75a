/*
 * Converts preference maps to and from the INI text of the preference file. normalise() reduces
 * each value to one of two stored kinds, a whole number or a text. format() writes the normalised
 * map in identifier order, numbers bare and texts through quote(). parse() reads only the lines
 * inside the preferences section and undoes the quoting with unquote(), counting the lines it
 * rejects.
 */
#include "host/preferenceinifile.h"

#include <QMetaType>
#include <QStringList>

#include <limits>

namespace PreferenceIniFile {

namespace {
// Shared by format() and parse(), so they agree on the section name.
const QString kSection = QStringLiteral("preferences");

// Escapes backslash, quote and line breaks so a text stays on one line with its quotes intact: a"b
// is written as "a\"b".
QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c; break;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// False when the quoted text is not closed or has a bad escape.
bool unquote(const QString& quoted, QString* text)
{
    // A lone quote fails here, because the opening and closing quotes must be two separate
    // characters.
    if (quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"')) || !quoted.endsWith(QLatin1Char('"')))
        return false;
    QString out;
    const int end = int(quoted.size()) - 1;
    for (int i = 1; i < end; ++i) {
        const QChar c = quoted[i];
        // An unescaped quote inside means the text ended early, as in "a"b", so the whole value is
        // rejected.
        if (c == QLatin1Char('"'))
            return false;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing left to escape: for "a\" the loop
        // ends at index 3, so it is rejected.
        if (++i >= end)
            return false;
        switch (quoted[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case '"': out += QLatin1Char('"'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: return false;
        }
    }
    *text = out;
    return true;
}

// An int when it fits, else a qint64.
QVariant wholeNumber(qint64 v)
{
    // A value such as 3000000000 is above the int range and stays a qint64.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(v);
}

bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    // Bool counts as a whole number, so true is stored as 1.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}
} // namespace

QVariant normalise(const QVariant& value)
{
    // Invalid and null values become an invalid variant; format() skips these, and the store
    // treats them as removals.
    if (!value.isValid() || value.isNull())
        return {};
    if (isWholeNumber(value))
        return wholeNumber(value.toLongLong());
    // Unsigned values above the qint64 range are kept as text, so 18446744073709551615 becomes
    // that string.
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong v = value.toULongLong();
        if (v <= qulonglong(std::numeric_limits<qint64>::max()))
            return wholeNumber(qint64(v));
        return QVariant(QString::number(v));
    }
    if (value.typeId() == QMetaType::QString) {
        // A null text is stored as an empty one.
        const QString text = value.toString();
        // A null text becomes an empty one, so it stays a valid value instead of being dropped.
        return QVariant(text.isNull() ? QString(QLatin1String("")) : text);
    }
    // Any other type that converts, such as the double 1.5, is stored as its text "1.5".
    if (value.canConvert<QString>()) {
        const QString text = value.toString();
        if (text.isNull())
            return {};
        return QVariant(text);
    }
    return {};
}

QString format(const Values& values)
{
    QString text = QStringLiteral("; RX8CV2 Editor preferences\n[%1]\n").arg(kSection);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant v = normalise(it.value());
        // Values that normalise to invalid are left out of the file.
        if (!v.isValid())
            continue;
        text += QString::number(it.key());
        text += QLatin1Char('=');
        // Only int and qint64 are written bare. The text "42" is written quoted, so parse() reads
        // it back as text and not as a number.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            text += QString::number(v.toLongLong());
        else
            text += quote(v.toString());
        text += QLatin1Char('\n');
    }
    return text;
}

Values parse(const QString& text, int* skipped)
{
    Values values;
    int bad = 0;
    bool inSection = false;
    // Splitting on '\n' and trimming each line also removes the '\r' of files with CRLF line ends.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A header without its closing bracket counts as bad and ends the current section, so
            // the lines after it are ignored.
            if (!line.endsWith(QLatin1Char(']'))) {
                ++bad;
                inSection = false;
                continue;
            }
            // Lines under any other section are skipped without being counted as bad.
            inSection = line.mid(1, line.size() - 2).trimmed() == kSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A position of -1 means there is no '=', and 0 means the key is empty; both count as bad.
        if (eq <= 0) {
            ++bad;
            continue;
        }
        bool ok = false;
        const int id = line.left(eq).trimmed().toInt(&ok);
        if (!ok || id < 0 || id > kMaxId) {
            ++bad;
            continue;
        }
        const QString raw = line.mid(eq + 1).trimmed();
        // A later line with the same identifier replaces the earlier one.
        if (raw.startsWith(QLatin1Char('"'))) {
            QString value;
            if (!unquote(raw, &value)) {
                ++bad;
                continue;
            }
            values.insert(id, QVariant(value));
            continue;
        }
        // An unquoted value that does not parse as a number is kept as text: "12" gives int 12,
        // and abc gives the text "abc".
        const qint64 number = raw.toLongLong(&ok);
        if (ok)
            values.insert(id, wholeNumber(number));
        else
            values.insert(id, QVariant(raw));
    }
    if (skipped)
        *skipped = bad;
    return values;
}

} // namespace PreferenceIniFile
