/*
 * Builds the input insert patch form in code. A grid layout places the fixed-size VSC frame at row
 * 1, column 1, the library setup group at row 1, column 3, and the patch site across row 3,
 * columns 0 to 4. Spacer items make the gaps around them. The constructor ends by setting the
 * texts through languageChange() and resizing to sizeHint().
 */
#include "plugins/inpatch/ii_patch.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QSpacerItem>

using namespace NS_Form;

namespace {

const QColor kWindowColour(67, 68, 78);
constexpr QSize kStartSize(685, 521);
constexpr QSize kVscGroup(99, 31);
constexpr QRect kVscLamp(0, 15, 99, 15);

} // namespace

II_Patch::II_Patch(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("II_Patch"));
    setBackgroundColour(this, kWindowColour);

    II_PatchLayout = new QGridLayout(this);
    II_PatchLayout->setObjectName(QStringLiteral("II_PatchLayout"));
    II_PatchLayout->setContentsMargins(11, 11, 11, 11);
    II_PatchLayout->setSpacing(6);

    vscGroup = new QFrame(this);
    vscGroup->setObjectName(QStringLiteral("vscGroup"));
    vscGroup->setFrameShape(QFrame::NoFrame);
    // Fixed sizes keep the layout from stretching the lamp: its frame is 99 x 31, and the lamp
    // fills the lower 15 pixels, starting at y 15.
    vscGroup->setFixedSize(kVscGroup);
    dispVsc = new StateDisplayWidget(vscGroup);
    dispVsc->setObjectName(QStringLiteral("dispVsc"));
    dispVsc->setGeometry(kVscLamp);
    dispVsc->setFixedSize(kVscLamp.size());
    dispVsc->setCombinedImage(picture("tarso_iiptch_vsc.png"));
    // The combined picture is split into two equal sub-images, one for each switch state.
    dispVsc->setnSubImages(2);
    // The console's VSC switch: image 0 off, 1 on.
    dispVsc->setNamedAddress(QStringLiteral("00kSetupVSCOn/kVSCOn"));
    II_PatchLayout->addWidget(vscGroup, 1, 1);

    // languageChange() below calls through libraryButton, which is handed to this builder, so the
    // group must be built before that call.
    setupGroup = NSPatchCommon::buildLibraryGroup(this, libraryButton);
    II_PatchLayout->addWidget(setupGroup, 1, 3);

    patchSite = NSPatchCommon::buildPatchSite(this);
    II_PatchLayout->addWidget(patchSite, 3, 0, 1, 5);

    // Air above and below the top row; the lamp stands 190 pixels in, the
    // setup group at the right, 12 pixels in from the edge.
    II_PatchLayout->addItem(new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    II_PatchLayout->addItem(new QSpacerItem(190, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    // This expanding spacer takes all the spare width of row 1, so a wider window moves the setup
    // group right while the lamp's column stays at 190 pixels.
    II_PatchLayout->addItem(new QSpacerItem(260, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    II_PatchLayout->addItem(new QSpacerItem(12, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 4);
    II_PatchLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);

    languageChange();
    resize(sizeHint());
}

II_Patch::~II_Patch() = default;

QSize II_Patch::sizeHint() const
{
    // expandedTo keeps the larger value of each side: a minimum hint of 700 x 400 gives 700 x 521.
    return kStartSize.expandedTo(minimumSizeHint());
}

void II_Patch::languageChange()
{
    setWindowTitle(tr("Input Insert Patch"));
    libraryButton->setText(QString());
}
