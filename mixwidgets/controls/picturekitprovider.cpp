// Makes the picture kit the source of every named image that the utility
// library loads, as soon as the widget library is loaded.

#include "mixwidgets/picturekit/cpicturekit.h"
#include "platform/deskutil/nsutilities.h"

#include <QtGlobal>

namespace {
void registerPictureKit()
{
    NS_Utilities::setPixmapProvider([](const QString& name) {
        if (!CPictureKit::contains(name))
            return QPixmap();
        return CPictureKit::picture(name);
    });
}
} // namespace

Q_CONSTRUCTOR_FUNCTION(registerPictureKit)
