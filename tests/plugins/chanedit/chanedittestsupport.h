#pragma once
// What the selected-channel tests share: the window's children by name and
// class, client services that record the editors asked for (and stand in
// for the host's pairing dialog), and pictures of the window kept beside the
// test build.

#include "platform/host/editorids.h"
#include "platform/host/editorplugin.h"
#include "tests/parambind/fakehost.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace ChaneditTest {

// The child of the window with that object name and class, or null.
template <class Widget>
Widget* child(QWidget* window, const char* name)
{
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

// The pairing dialog as the host would open it: it keeps the properties it
// had when it ran.
class PairingDialog : public QWidget, public IEditorExtensions {
public:
    QStringList propertiesAtRun;
    int runs = 0;

    HResult ppd_save(QVariant*) override { return kOk; }
    HResult ppd_load(const QVariant*) override { return kOk; }
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override
    {
        ++runs;
        for (const QByteArray& name : dynamicPropertyNames())
            propertiesAtRun << QString::fromLatin1(name) + QLatin1Char('=') + property(name).toString();
        return kOk;
    }
    HResult EX_module(IGenericEditorPluginInterface**) override { return kFailure; }

    // As a newly opened dialog: no properties, nothing recorded.
    void forget()
    {
        for (const QByteArray& name : dynamicPropertyNames())
            setProperty(name, QVariant());
        propertiesAtRun.clear();
    }
};

// Client services that record every editor asked for. The library manager
// is not there; the pairing dialog is, when one is given.
class RecordingServices : public NullClientServices {
public:
    struct Start {
        QUuid editor;
        int subId;
        int flag;
    };
    std::vector<Start> starts;
    PairingDialog* pairingDialog = nullptr;

    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int reserved, int flag) override
    {
        starts.push_back({editor ? *editor : QUuid(), subId, flag});
        if (editor && *editor == pairingDialogEditorGuid && pairingDialog && window) {
            *window = pairingDialog;
            return kOk;
        }
        return NullClientServices::CS_startWidget(editor, subId, window, reserved, flag);
    }
};

// Saves the window drawn at scale 1 and 2 as <stem>@1.png and <stem>@2.png
// in the artefact folder.
inline void savePictures(QWidget* window, const QString& stem)
{
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window->size() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::black);
        window->render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/%1@%2.png").arg(stem).arg(scale)));
    }
}

} // namespace ChaneditTest
