// The console's fonts for the forms: the named face with DejaVu Sans behind
// it, the form's size in pixels, and family texts that the font owns.

#include "plugins/common/consolefont.h"

#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ConsoleFont, NamesTheConsoleFaceFallsBackToDejaVuAndOwnsItsTexts)
{
    const QString face = QStringLiteral("Tolvane Dot Font 1");
    const QFont font = NS_Form::consoleFont(face, 8);
    EXPECT_EQ(font.family(), face);
    EXPECT_EQ(font.families(), (QStringList {face, QStringLiteral("DejaVu Sans")}));
    EXPECT_EQ(font.pixelSize(), 8);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(NS_Form::consoleFont(QStringLiteral("Tolvane Big Font"), 14, true).bold());
    // The face is not installed here: the text is drawn in DejaVu Sans.
    EXPECT_TRUE(QFontInfo(font).family().startsWith(QLatin1String("DejaVu Sans")));
    // The toolkit caches fonts beyond a plug-in's life: the family must not
    // point into the caller's constant data.
    EXPECT_NE(font.family().constData(), face.constData());
    EXPECT_NE(font.families().first().constData(), face.constData());
}

} // namespace
