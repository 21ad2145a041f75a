/*
 * Registers one editor entry, the Help menu item. For editor 1 it builds a modal, delete-on-close
 * AboutIEditorExtensions over the host's main window. It fills the format placeholders with the
 * module name, version and notice years, and sets the three background pictures. If bit
 * kBuildModifier is set in the modifier state when the box is made, the notice gains a line with
 * the build's version and commit; the build must define both.
 */
#include "plugins/aboutbox/aboutaddon.h"

#include "mixwidgets/controls/widgetutilities.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/aboutbox/aboutieditorextensions.h"
#include "plugins/common/formbuilder.h"

#include <QLabel>

#include "buildcommit.h"

#ifndef RX8C_VERSION
#error "the build passes RX8C_VERSION"
#endif
#ifndef RX8C_COMMIT
#error "the build passes RX8C_COMMIT"
#endif

namespace {

const EditorDescription kEditors[] = {
    {.title = "About", .menuPath = "&Help[/]Info for RX8CV2 Editor", .flags = kEditorFlagsDefault | 0x5000},
};

const char* const kModuleName = "RX8CV2";
// The notice line's placeholder.
const char* const kNoticeYears = "2026";
// Held while the box is made, it adds the build to the notice line.
constexpr int kBuildModifier = 0x100;

const Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

QString buildText()
{
    return QStringLiteral("<br>Build %1 (%2)").arg(QLatin1String(RX8C_VERSION), QLatin1String(RX8C_COMMIT));
}

} // namespace

const Vx_GUID AboutAddOn::guid {0x918AE6B7, 0x0813, 0x40F8, 0xA1, 0x82, 0x1B, 0x9D, 0xA8, 0xF1, 0x4B, 0xD8};

AboutAddOn::AboutAddOn()
    : CEditorAddOn("AboutAddOn", guid, kEditors)
{
}

QWidget* AboutAddOn::createWindow(int editor)
{
    if (editor != 1)
        return nullptr;
    // Read first: the keys held as the user chose the entry.
    const int modifiers = NS_Utilities::modifierState();

    QWidget* parent = nullptr;
    QWidget* holder = nullptr;
    IClientServices* services = clientServices();
    // Without client services or a main window the box has no parent and opens as a top-level
    // window.
    if (services && services->CS_mainWindow(&holder) == kOk && holder)
        parent = holder;

    auto* box = new AboutIEditorExtensions(parent, nullptr, true, kDialogFlags);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Each arg fills the lowest placeholder left: on the version label the first call puts the
    // module name in %1 and the second puts the version in %2.
    box->setWindowTitle(box->windowTitle().arg(QLatin1String(kModuleName)));
    box->VersionTextLabel->setText(
        box->VersionTextLabel->text().arg(QLatin1String(kModuleName)).arg(QLatin1String(RX8C_VERSION)));
    box->CopyrightTextLabel->setText(box->CopyrightTextLabel->text().arg(QLatin1String(kNoticeYears)));
    NS_Form::setBackgroundPicture(box, NS_Form::picture("About_RX8CV2.png"));
    NS_Form::setBackgroundPicture(box->VersionTextLabel, NS_Form::picture("about_rx8c2_editor_name.png"));
    NS_Form::setBackgroundPicture(box->CopyrightTextLabel, NS_Form::picture("about_rx8c2_build_num.png"));
    // The build line is appended after the notice's placeholder is filled, and it starts with <br>
    // because the notice label shows rich text.
    if (modifiers & kBuildModifier)
        box->CopyrightTextLabel->setText(box->CopyrightTextLabel->text() + buildText());
    return box;
}

RX8C_EDITOR_PLUGIN(AboutAddOn);
