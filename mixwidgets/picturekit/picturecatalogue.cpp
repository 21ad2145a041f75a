/*
 * Builds the picture catalogue from two tab-separated texts, themes first and then pictures, each
 * skipping '#' comments, blank lines and its first remaining line as a header. Each accepted
 * picture row becomes a CatalogueEntry owned by m_entries and indexed by name in m_byName; if its
 * name holds a '%' placeholder, it is also listed in m_patterns with a regex built from that name.
 * Bad rows and fields are recorded as text in m_problems, and reading goes on.
 */
#include "mixwidgets/picturekit/picturecatalogue.h"

#include <QFile>

namespace picturekit {

namespace {

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool isCommentOrBlank(const QString& line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('#'));
}

// "rx8c_%03d.png" -> ^rx8c_(\d{3})\.png$
QRegularExpression patternMatcher(const QString& pattern)
{
    // Each '%' placeholder becomes a capture group and every other character is escaped literally.
    // "%03d" (leading zero) becomes (\d{3}), "%d" or "%5d" becomes (\d+), "%1" becomes (.+), and a
    // '%' followed by anything else stays a literal '%'.
    QString re = QStringLiteral("^");
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            int j = i + 1;
            QString digits;
            while (j < pattern.size() && pattern.at(j).isDigit())
                digits += pattern.at(j++);
            if (j < pattern.size() && pattern.at(j) == QLatin1Char('d')) {
                const int width = digits.isEmpty() ? 0 : digits.toInt();
                re += digits.startsWith(QLatin1Char('0')) && width > 0
                          ? QStringLiteral("(\\d{%1})").arg(width)
                          : QStringLiteral("(\\d+)");
                i = j;
                continue;
            }
            if (!digits.isEmpty() && j == i + 1 + digits.size()) {   // %1 style
                re += QStringLiteral("(.+)");
                i = j - 1;
                continue;
            }
        }
        re += QRegularExpression::escape(QString(c));
    }
    re += QLatin1Char('$');
    return QRegularExpression(re);
}

} // namespace

QHash<QString, QString> parseStyle(const QString& text)
{
    QHash<QString, QString> style;
    // Pieces are split on ';' with empty ones dropped. A piece with no '=', or one that starts
    // with '=', is stored whole as a key with value "1", so "grid; size=3" gives grid=1 and
    // size=3. A repeated key keeps its last value.
    const auto parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            style.insert(part.trimmed(), QStringLiteral("1"));
        else
            style.insert(part.left(eq).trimmed(), part.mid(eq + 1).trimmed());
    }
    return style;
}

QList<TextItem> parseTexts(const QString& text, QStringList* problems)
{
    QList<TextItem> items;
    if (text.isEmpty())
        return items;
    static const QRegularExpression rowPrefix(QStringLiteral("^r(\\d+):"));
    // Items are split on '|' with empty pieces kept, so "A||B" gives three items, the middle one
    // with empty text. An optional leading "rN:" limits an item to row N.
    const auto parts = text.split(QLatin1Char('|'));
    for (QString part : parts) {
        TextItem item;
        const auto m = rowPrefix.match(part);
        if (m.hasMatch()) {
            item.row = m.captured(1).toInt();
            part = part.mid(m.capturedLength());
        }
        // The last '@' starts the anchor, so the text itself may contain '@'. For example,
        // "r2:GAIN@10,4,ch9" gives row 2, text GAIN, anchor (10,4), centred, heading, 9 px.
        const int at = part.lastIndexOf(QLatin1Char('@'));
        if (at >= 0) {
            const QStringList fields = part.mid(at + 1).split(QLatin1Char(','));
            bool okX = false, okY = false;
            const double x = fields.value(0).toDouble(&okX);
            const double y = fields.value(1).toDouble(&okY);
            // A bad anchor is reported, but the text is still cut at '@' and the item is kept,
            // unplaced.
            if (!okX || !okY) {
                if (problems)
                    problems->append(QStringLiteral("bad text anchor in \"%1\"").arg(part));
            } else {
                item.placed = true;
                item.anchor = QPointF(x, y);
                item.align = Qt::AlignLeft;
                const QString flags = fields.value(2);
                QString size;
                for (const QChar f : flags) {
                    switch (f.toLatin1()) {
                    case 'l': item.align = Qt::AlignLeft; break;
                    case 'c': item.align = Qt::AlignHCenter; break;
                    case 'r': item.align = Qt::AlignRight; break;
                    case 'h': item.heading = true; break;
                    case 's': item.small = true; break;
                    case 'd': item.dim = true; break;
                    // Vertical sets the alignment back to left; drawPlacedTexts ignores alignment
                    // for vertical text.
                    case 'v': item.vertical = true; item.align = Qt::AlignLeft; break;
                    default:
                        if (f.isDigit())
                            size += f;
                        else if (problems)
                            problems->append(QStringLiteral("unknown text flag '%1' in \"%2\"").arg(f).arg(part));
                    }
                }
                // Digits anywhere in the flags are joined, so "1c2" means 12 px. No digits gives
                // 0, which leaves the size to the routine.
                item.pixelSize = size.toInt();
            }
            part = part.left(at);
        }
        item.text = part;
        items.append(item);
    }
    return items;
}

QString CPictureCatalogue::normalisedName(const QString& name)
{
    QString n = name.trimmed();
    // Whichever of '/' or ':' comes last ends the prefix: "path/to/foo" gives "foo.png", while
    // "foo.PNG" already has a dot and is left as it is.
    const int slash = qMax(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char(':')));
    if (slash >= 0)
        n = n.mid(slash + 1);
    if (!n.isEmpty() && !n.contains(QLatin1Char('.')))
        n += QStringLiteral(".png");
    return n;
}

const CPictureCatalogue& CPictureCatalogue::builtIn()
{
    // Built once, on first use, from the compiled-in resources and kept for the life of the
    // program, so the returned reference stays valid throughout.
    static const std::unique_ptr<CPictureCatalogue> catalogue =
        fromText(readResource(QStringLiteral(":/picturekit/pictures.tsv")),
                 readResource(QStringLiteral(":/picturekit/themes.tsv")));
    return *catalogue;
}

std::unique_ptr<CPictureCatalogue> CPictureCatalogue::fromText(const QString& pictures, const QString& themes)
{
    auto c = std::make_unique<CPictureCatalogue>();
    // Themes must be read first: readPictures resolves each entry's theme through themeFor, which
    // needs m_themes to be non-empty.
    c->readThemes(themes);
    c->readPictures(pictures);
    return c;
}

void CPictureCatalogue::readThemes(const QString& text)
{
    const auto lines = text.split(QLatin1Char('\n'));
    bool header = true;
    for (const QString& raw : lines) {
        const QString line = QString(raw).remove(QLatin1Char('\r'));
        if (isCommentOrBlank(line))
            continue;
        if (header) {   // the column-name line
            header = false;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 3) {
            m_problems.append(QStringLiteral("theme row with %1 fields: %2").arg(f.size()).arg(line));
            continue;
        }
        auto t = std::make_unique<PictureTheme>();
        t->name = f[0].trimmed();
        // Prefixes are comma separated. The colours are a parseStyle string of key=colour pairs,
        // each checked with QColor::fromString.
        t->prefixes = f[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto colours = parseStyle(f[2]);
        for (auto it = colours.begin(); it != colours.end(); ++it) {
            const QColor col = QColor::fromString(it.value());
            if (!col.isValid())
                m_problems.append(QStringLiteral("theme %1: bad colour %2").arg(t->name, it.value()));
            else
                t->colours.insert(it.key(), col);
        }
        m_themes.push_back(std::move(t));
    }
    // Guarantees at least one theme, so themeFor can always return a non-null pointer.
    if (m_themes.empty()) {
        auto t = std::make_unique<PictureTheme>();
        t->name = QStringLiteral("console");
        m_themes.push_back(std::move(t));
        m_problems.append(QStringLiteral("no colour themes"));
    }
}

const PictureTheme* CPictureCatalogue::themeFor(const QString& name, const QString& explicitTheme) const
{
    const PictureTheme* best = nullptr;
    const PictureTheme* console = nullptr;
    int bestLength = -1;
    for (const auto& t : m_themes) {
        // A theme named explicitly wins over any prefix. Otherwise the longest matching prefix
        // wins, and on a tie the earliest theme keeps it, because only a strictly longer prefix
        // replaces it: with prefixes "rx" and "rx8", "rx8c_001.png" gets the "rx8" theme.
        if (!explicitTheme.isEmpty() && t->name == explicitTheme)
            return t.get();
        if (t->name == QLatin1String("console"))
            console = t.get();
        for (const QString& p : t->prefixes) {
            if (name.startsWith(p) && p.size() > bestLength) {
                best = t.get();
                bestLength = int(p.size());
            }
        }
    }
    if (best)
        return best;
    // When no prefix matches, falls back to the theme named console, or else the first theme.
    return console ? console : m_themes.front().get();
}

void CPictureCatalogue::readPictures(const QString& text)
{
    const auto lines = text.split(QLatin1Char('\n'));
    bool header = true;
    int lineNo = 0;
    for (const QString& raw : lines) {
        // Counted before the skips, so reported line numbers match the file even after comments
        // and blank lines.
        ++lineNo;
        const QString line = QString(raw).remove(QLatin1Char('\r'));
        if (isCommentOrBlank(line))
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        const auto problem = [&](const QString& what) {
            m_problems.append(QStringLiteral("line %1 (%2): %3").arg(lineNo).arg(f.value(0), what));
        };
        // Columns are name, width, height, rows, columns, family, style and texts, then optional
        // inferred and shows, which are read with value() so that missing ones come out empty.
        if (f.size() < 8) {
            problem(QStringLiteral("%1 fields, at least 8 expected").arg(f.size()));
            continue;
        }
        auto e = std::make_unique<CatalogueEntry>();
        e->name = f[0].trimmed();
        bool ok[4] = {};
        e->width = f[1].toInt(&ok[0]);
        e->height = f[2].toInt(&ok[1]);
        e->rows = f[3].toInt(&ok[2]);
        e->columns = f[4].toInt(&ok[3]);
        e->family = f[5].trimmed();
        e->style = parseStyle(f[6]);
        QStringList textProblems;
        e->texts = parseTexts(f[7], &textProblems);
        // Text problems are logged before the row checks, so a row rejected below may still have
        // reported them.
        for (const QString& p : textProblems)
            problem(p);
        e->inferred = f.value(8).trimmed();
        e->shows = f.value(9).trimmed();
        if (e->name.isEmpty() || !e->name.endsWith(QLatin1String(".png"))) {
            problem(QStringLiteral("name must end in .png"));
            continue;
        }
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || e->width <= 0 || e->height <= 0 || e->rows <= 0 || e->columns <= 0) {
            problem(QStringLiteral("size and grid must be positive numbers"));
            continue;
        }
        // The picture must split into equal cells: 96 x 32 with 3 columns and 1 row gives 32 x 32
        // cells, while 100 x 32 with 3 columns is rejected.
        if (e->width % e->columns != 0 || e->height % e->rows != 0) {
            problem(QStringLiteral("%1 x %2 does not divide into %3 columns and %4 rows")
                        .arg(e->width).arg(e->height).arg(e->columns).arg(e->rows));
            continue;
        }
        if (e->family.isEmpty()) {
            problem(QStringLiteral("no family"));
            continue;
        }
        // The first row with a given name wins, and later duplicates are dropped.
        if (m_byName.contains(e->name)) {
            problem(QStringLiteral("named twice"));
            continue;
        }
        e->theme = themeFor(e->name, e->style.value(QStringLiteral("theme")));
        e->pattern = e->name.contains(QLatin1Char('%'));
        if (e->pattern)
            e->matcher = patternMatcher(e->name);
        // Pattern rows are also indexed under their literal name, '%' and all.
        m_byName.insert(e->name, e.get());
        if (e->pattern)
            m_patterns.append(e.get());
        m_entries.push_back(std::move(e));
    }
}

const CatalogueEntry* CPictureCatalogue::find(const QString& name, int* value) const
{
    // Value is set to -1 before any return, so it never keeps a caller's old number.
    if (value)
        *value = -1;
    const QString n = normalisedName(name);
    if (n.isEmpty())
        return nullptr;
    if (const auto* e = m_byName.value(n, nullptr))
        return e;
    // Patterns are tried in file order and the first match wins. Its first capture gives the
    // value: "rx8c_%03d.png" matching "rx8c_007.png" yields 7, and a "%1" capture that is not a
    // number yields -1.
    for (const CatalogueEntry* e : m_patterns) {
        const auto m = e->matcher.match(n);
        if (m.hasMatch()) {
            if (value) {
                bool ok = false;
                const int v = m.captured(1).toInt(&ok);
                *value = ok ? v : -1;
            }
            return e;
        }
    }
    return nullptr;
}

QStringList CPictureCatalogue::names() const
{
    QStringList list;
    list.reserve(int(m_entries.size()));
    for (const auto& e : m_entries)
        list.append(e->name);
    return list;
}

} // namespace picturekit
