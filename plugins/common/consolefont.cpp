#include "plugins/common/consolefont.h"

#include "mixwidgets/controls/widgetutilities.h"

#include <QStringList>

namespace NS_Form {

QFont consoleFont(const QString& family, int size, bool bold)
{
    QFont font(family);
    font.setFamilies({family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(qMax(1, NS_Utilities::adjustFontSizeForMac(size)));
    font.setBold(bold);
    return font;
}

} // namespace NS_Form
