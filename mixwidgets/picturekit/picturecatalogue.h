// The picture catalogue and its colour themes, read from the kit's data files.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace picturekit {

// One text printed on a picture ("[rN:]TEXT[@X,Y[,FLAGS]]" in the catalogue).
struct TextItem
{
    int row = -1;              // -1: every row
    QString text;
    bool placed = false;       // an anchor was given
    QPointF anchor;
    Qt::Alignment align = Qt::AlignHCenter;
    bool heading = false;
    bool small = false;
    bool dim = false;
    bool vertical = false;
    int pixelSize = 0;         // 0: the routine's choice
};

struct PictureTheme
{
    QString name;
    QStringList prefixes;
    QHash<QString, QColor> colours;

    QColor colour(const QString& key, const QColor& fallback = QColor(Qt::gray)) const
    {
        const auto it = colours.constFind(key);
        return it == colours.constEnd() ? fallback : *it;
    }
};

struct CatalogueEntry
{
    QString name;
    int width = 0;
    int height = 0;
    int rows = 0;
    int columns = 0;
    QString family;
    QHash<QString, QString> style;
    QList<TextItem> texts;
    QString inferred;
    QString shows;
    bool pattern = false;
    QRegularExpression matcher;   // pattern rows only
    const PictureTheme* theme = nullptr;
};

class CPictureCatalogue
{
public:
    // The catalogue compiled into the library.
    static const CPictureCatalogue& builtIn();
    // A catalogue read from the given texts (the formats of pictures.tsv and themes.tsv).
    static std::unique_ptr<CPictureCatalogue> fromText(const QString& pictures, const QString& themes);

    // Exact name first, then the pattern rows; value receives the number a pattern matched
    // (-1 for exact rows). Null when nothing matches.
    const CatalogueEntry* find(const QString& name, int* value = nullptr) const;
    QStringList names() const;
    const QStringList& problems() const { return m_problems; }
    int size() const { return int(m_entries.size()); }

    // "foo.png" from "path/to/foo.png", "foo" or "FOO.PNG"-less forms.
    static QString normalisedName(const QString& name);

private:
    void readThemes(const QString& text);
    void readPictures(const QString& text);
    const PictureTheme* themeFor(const QString& name, const QString& explicitTheme) const;

    std::vector<std::unique_ptr<PictureTheme>> m_themes;
    std::vector<std::unique_ptr<CatalogueEntry>> m_entries;
    QHash<QString, const CatalogueEntry*> m_byName;
    QList<const CatalogueEntry*> m_patterns;
    QStringList m_problems;
};

// Parsers shared with the tests.
QHash<QString, QString> parseStyle(const QString& text);
QList<TextItem> parseTexts(const QString& text, QStringList* problems = nullptr);

} // namespace picturekit
