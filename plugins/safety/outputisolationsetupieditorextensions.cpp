#include "plugins/safety/outputisolationsetupieditorextensions.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/common/formbuilder.h"

#include <QPointer>

namespace {

constexpr QSize kDialogSize(500, 569);
constexpr QRect kCancelButton(197, 532, 51, 16);
constexpr QRect kOkButton(257, 532, 51, 16);

} // namespace

OutputIsolationSetupIEditorExtensions::OutputIsolationSetupIEditorExtensions(QWidget* parent, const char* name,
                                                                             Qt::WindowFlags fl)
    : QDialog(parent, fl | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , CEditorWindowExtensions(this, nullptr)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("OutputIsolationSetup"));
    setModal(true);
    setFixedSize(kDialogSize);
    NS_Form::setBackgroundPicture(this, NS_Form::picture("tarso_out_iso_bak.png"));
    NS_Form::setDotFont(this, 8);
    setWindowTitle(tr("Output Isolation Setup"));

    cancelButton = NS_Form::pictureButton(this, "cancelButton", "tarso_recl_tsw_cancel.png", 3, kCancelButton);
    okButton = NS_Form::pictureButton(this, "okButton", "tarso_recl_tsw_ok.png", 3, kOkButton);
    for (COnOffButton* button : {cancelButton, okButton}) {
        button->setCheckable(false);
        button->setUndoEnable(false);
    }
    connect(cancelButton, SIGNAL(clicked()), this, SLOT(reject()));
    connect(okButton, SIGNAL(clicked()), this, SLOT(accept()));
}

OutputIsolationSetupIEditorExtensions::~OutputIsolationSetupIEditorExtensions() = default;

HResult OutputIsolationSetupIEditorExtensions::ppd_save(QVariant*)
{
    return kFailure;
}

HResult OutputIsolationSetupIEditorExtensions::ppd_load(const QVariant*)
{
    return kFailure;
}

HResult OutputIsolationSetupIEditorExtensions::EX_execute()
{
    // A dialog that deletes itself on closing is gone when exec returns.
    QPointer<QDialog> self(this);
    exec();
    if (self)
        self->deleteLater();
    return kOk;
}

HResult OutputIsolationSetupIEditorExtensions::EX_module(IGenericEditorPluginInterface** out)
{
    if (out)
        *out = nullptr;
    return kFailure;
}
