/*
 * Builds the output patch form in code: a grid layout puts the setup group, built together with
 * the library button, at row 1 column 1 and the patch site across all three columns of row 3, with
 * spacers framing the setup row. The constructor sets every text through languageChange() before
 * resizing the window to sizeHint().
 */
#include "plugins/outpatch/o_patch.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QSpacerItem>

using namespace NS_Form;

namespace {

const QColor kWindowColour(67, 68, 78);
constexpr QSize kStartSize(685, 521);

} // namespace

O_Patch::O_Patch(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("O_Patch"));
    setBackgroundColour(this, kWindowColour);

    O_PatchLayout = new QGridLayout(this);
    O_PatchLayout->setObjectName(QStringLiteral("O_PatchLayout"));
    O_PatchLayout->setContentsMargins(11, 11, 11, 11);
    O_PatchLayout->setSpacing(6);

    setupGroup = NSPatchCommon::buildLibraryGroup(this, libraryButton);
    O_PatchLayout->addWidget(setupGroup, 1, 1);

    patchSite = NSPatchCommon::buildPatchSite(this);
    O_PatchLayout->addWidget(patchSite, 3, 0, 1, 3);

    // Air above and below the setup row; the setup group stands at the
    // right, 12 pixels in from the edge.
    O_PatchLayout->addItem(new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    // The expanding spacer in column 0 takes the spare width and pushes the setup group to the
    // right, against the fixed 12-pixel column 2.
    O_PatchLayout->addItem(new QSpacerItem(380, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    O_PatchLayout->addItem(new QSpacerItem(12, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    O_PatchLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);

    languageChange();
    resize(sizeHint());
}

O_Patch::~O_Patch() = default;

QSize O_Patch::sizeHint() const
{
    // expandedTo takes the larger value in each dimension: a minimum hint of 700 x 400 gives 700 x
    // 521.
    return kStartSize.expandedTo(minimumSizeHint());
}

void O_Patch::languageChange()
{
    setWindowTitle(tr("Output Patch"));
    libraryButton->setText(QString());
}
