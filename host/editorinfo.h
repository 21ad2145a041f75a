#pragma once
// What the host keeps of one editor description of a loaded plug-in.

#include <QByteArray>
#include <QKeySequence>
#include <QString>
#include <QUuid>

struct EditorInfo {
    // The plug-in's editor identifier and the editor's number, which is the
    // sub-identifier that opens it.
    QUuid editor;
    int number = 0;
    QString title;
    QKeySequence shortcut;
    // Empty: no menu entry of its own.
    QString menuPath;
    quint16 menuGroup = 2900;
    quint16 menuOrder = 2900;
    quint16 flags = 0x8000;
    // The console's window code, at most eight characters; empty for none.
    QByteArray winCtrlName;
    // The plug-in's file name.
    QString plugin;
};
