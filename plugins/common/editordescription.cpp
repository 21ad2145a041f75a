/*
 * Builds and frees TGP_Information records. newEditorInformation allocates a record and sets the
 * editor identifier; the second overload also copies a description's texts into new heap strings
 * and its numbers as they are. deleteEditorInformation frees those strings and then the record.
 */
#include "plugins/common/editordescription.h"

#include <QKeySequence>
#include <QString>

#include <algorithm>
#include <cstring>

TGP_Information* newEditorInformation(const Vx_GUID& editorGuid)
{
    auto* info = new TGP_Information;
    info->editorGuid = editorGuid.bytes();
    return info;
}

TGP_Information* newEditorInformation(const Vx_GUID& editorGuid, const EditorDescription& description)
{
    TGP_Information* info = newEditorInformation(editorGuid);
    if (description.title)
        info->title = new QString(QString::fromUtf8(description.title));
    if (description.shortcut)
        info->shortcut = new QKeySequence(QString::fromUtf8(description.shortcut), QKeySequence::PortableText);
    if (description.menuPath)
        info->menuPath = new QString(QString::fromUtf8(description.menuPath));
    info->menuGroup = description.menuGroup;
    info->menuOrder = description.menuOrder;
    info->flags = description.flags;
    if (description.winCtrlName) {
        // At most sizeof(winCtrlName) - 2 characters are copied, with a terminator after them, so
        // a longer code is cut and the array is not overrun.
        const std::size_t length = std::min(std::strlen(description.winCtrlName), sizeof(info->winCtrlName) - 2);
        std::memcpy(info->winCtrlName, description.winCtrlName, length);
        info->winCtrlName[length] = '\0';
    }
    info->hostWord60 = description.hostWord60;
    return info;
}

HResult deleteEditorInformation(TGP_Information* info)
{
    // A null record frees nothing and answers kFailure.
    if (!info)
        return kFailure;
    if (QString* title = info->title) {
        info->title = nullptr;
        delete title;
    }
    if (QKeySequence* shortcut = info->shortcut) {
        info->shortcut = nullptr;
        delete shortcut;
    }
    if (QString* menuPath = info->menuPath) {
        info->menuPath = nullptr;
        delete menuPath;
    }
    delete info;
    return kOk;
}
