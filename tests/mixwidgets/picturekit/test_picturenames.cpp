// Every picture name that the code names must be in the picture catalogue. The sources are
// searched for quoted ".png" names; a name with a printf field must match a catalogue name,
// and a bare name that the code prefixes at run time ("ReverbTimeKnobWithAlpha.png", loaded
// as "rx8c_revb_ReverbTimeKnobWithAlpha.png") must end a catalogue name.
#include "mixwidgets/picturekit/cpicturekit.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// "tarso_cue_nsw_%d.png" -> ^tarso_cue_nsw_\d+\.png$ ("%1" fields match anything).
QRegularExpression printfAsRegex(const QString& pattern)
{
    // Turns a printf-style name into an anchored pattern. A %d, %Nd or %0Nd field becomes \d+, a
    // Qt-style %N field becomes .+, and the text between fields is escaped so dots match
    // literally. Widths are not enforced: "rx8c_%03d.png" becomes ^rx8c_\d+\.png$, which also
    // matches rx8c_5.png.
    static const QRegularExpression field(QStringLiteral("%0?\\d*d|%\\d+"));
    QString re = QStringLiteral("^");
    qsizetype from = 0;
    for (auto it = field.globalMatch(pattern); it.hasNext();) {
        const auto m = it.next();
        re += QRegularExpression::escape(pattern.mid(from, m.capturedStart() - from));
        re += m.captured().endsWith(QLatin1Char('d')) ? QStringLiteral("\\d+") : QStringLiteral(".+");
        // from moves past each field so the next literal run starts after it; the rest after the
        // last field is appended once the loop ends.
        from = m.capturedEnd();
    }
    re += QRegularExpression::escape(pattern.mid(from)) + QStringLiteral("$");
    return QRegularExpression(re);
}

// A name resolves in three ways. The kit may know it directly. If it holds a '%' field, a
// catalogue name may equal it or fit its pattern. If it is bare, a catalogue name may end with "_"
// plus the name. Because of the underscore, a catalogue name ending in
// "_ReverbTimeKnobWithAlpha.png" resolves "ReverbTimeKnobWithAlpha.png" but not
// "KnobWithAlpha.png".
bool resolves(const QString& name, const QStringList& catalogue)
{
    if (CPictureKit::contains(name))
        return true;
    if (name.contains(QLatin1Char('%'))) {
        const QRegularExpression re = printfAsRegex(name);
        for (const QString& c : catalogue)
            if (c == name || re.match(c).hasMatch())
                return true;
        return false;
    }
    for (const QString& c : catalogue)
        if (c.endsWith(QLatin1Char('_') + name))
            return true;
    return false;
}

} // namespace

TEST(PictureNames, EveryNameInTheCodeIsInTheCatalogue)
{
    // The source root comes from the RX8C_SOURCE_DIR build definition. Only the listed folders are
    // searched, recursively, for .cpp, .h, .inc and .ui files.
    const QString root = QStringLiteral(RX8C_SOURCE_DIR);
    const QStringList folders{QStringLiteral("mixwidgets"), QStringLiteral("mixcore"), QStringLiteral("plugins"),
                              QStringLiteral("platform"), QStringLiteral("host"), QStringLiteral("guiserver"),
                              QStringLiteral("parambind"), QStringLiteral("testconsole")};
    // Only a double-quoted literal of letters, digits, '_', '+', '%', '.' and '-' ending in ".png"
    // is captured. A literal with a slash or a space, such as a resource path, is therefore not
    // checked.
    static const QRegularExpression quoted(QStringLiteral("\"([A-Za-z0-9_+%.\\-]+\\.png)\""));
    const QStringList catalogue = CPictureKit::names();
    QStringList missing;
    int found = 0;
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inc"), QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/picturekit/")))
                continue;   // the kit's own tables
            QFile f(path);
            // A file that cannot be opened is skipped without failing the test.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = quoted.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                ++found;
                // Each miss is recorded as the path relative to the root, followed by the name.
                if (!resolves(name, catalogue))
                    missing << QStringLiteral("%1: %2").arg(path.mid(root.size() + 1), name);
            }
        }
    }
    // Identical path-and-name entries collapse into one. The found count still includes every
    // occurrence and is only printed, never asserted.
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << "pictures missing from the catalogue:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    std::printf("%d picture names found in the sources\n", found);
}

// Worked cases for resolves. Two printf names, a bare name that a catalogue name ends with, and a
// concrete numbered name should resolve. A pattern with no counterpart and a suffix not preceded
// by an underscore should not.
TEST(PictureNames, ResolvingRules)
{
    const QStringList catalogue = CPictureKit::names();
    EXPECT_TRUE(resolves(QStringLiteral("tarso_cue_nsw_%d.png"), catalogue));
    EXPECT_TRUE(resolves(QStringLiteral("rx8c_%03d.png"), catalogue));
    EXPECT_TRUE(resolves(QStringLiteral("ReverbTimeKnobWithAlpha.png"), catalogue));
    EXPECT_TRUE(resolves(QStringLiteral("rx8c_115.png"), catalogue));
    EXPECT_FALSE(resolves(QStringLiteral("tarso_nothing_%d.png"), catalogue));
    EXPECT_FALSE(resolves(QStringLiteral("KnobWithAlpha.png"), catalogue));
}
