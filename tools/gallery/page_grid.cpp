#include "tools/gallery/page_grid.h"

#include "mixwidgets/grid/cgrid.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QLabel>
#include <QWidget>

namespace {

void caption(QWidget* parent, const QString& text, int x, int y, int width = 460)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, width, 14);
}

} // namespace

QWidget* makeGridGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setFixedSize(480, 240);

    // Groups down the rows, input channels across the columns: one bit per
    // group in each channel's mute-assign word. The last group of channels
    // 13 to 16 is disabled, channels 1 and 2 are masked (grey, still live).
    caption(page, QStringLiteral("Mute assign grid (groups 1-8 x inputs 1-16)"), 10, 8);
    auto* grid = new CGrid(page, "grid");
    grid->setHorCount(8);
    grid->setVerCount(16);
    grid->setBallImg(CPictureKit::picture(QStringLiteral("rx8c_dcamga_dcag_bal_red.png")));
    grid->setDisabledRects(QStringLiteral("(12,7,4,1)"));
    grid->setMaskedRects(QStringLiteral("(0,0,2,8)"));
    grid->setAutoUpdates(true);
    grid->setNamedAddress(QStringLiteral("FEkInputMute/kMuteAssign"));
    grid->move(10, 26);
    caption(page, QStringLiteral("Click or Space toggles; arrows move the cross-hair"), 10, 26 + grid->height() + 6);
    return page;
}
