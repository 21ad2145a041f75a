#include "plugins/common/consolefont.h"

#include "mixwidgets/controls/widgetutilities.h"

#include <QStringList>

namespace NS_Form {

namespace {

// A copy that owns its characters. The toolkit keeps font families in a
// cache that outlives a plug-in; a text that still pointed into the unloaded
// plug-in's constant data would be read after it is gone.
QString ownText(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace

QFont consoleFont(const QString& family, int size, bool bold)
{
    const QString face = ownText(family);
    QFont font(face);
    font.setFamilies({face, QString::fromLatin1("DejaVu Sans")});
    font.setPixelSize(qMax(1, NS_Utilities::adjustFontSizeForMac(size)));
    font.setBold(bold);
    return font;
}

} // namespace NS_Form
