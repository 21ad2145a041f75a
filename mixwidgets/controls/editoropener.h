#pragma once
// EditorOpener: opens another editor window through the host when its
// hot-spot label is double-clicked, and tells the window the channel of a
// bound value.

#include <QObject>
#include <QUuid>

class CHotspotLabel;
class TMemProxy;

class EditorOpener : public QObject {
    Q_OBJECT
public:
    // Any button state opens.
    static constexpr int kAnyState = -1;

    // A child of the label. With label and proxy, a double click on the hot
    // spot opens the editor once.
    EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const QUuid& editor, int subId, int buttonState,
                 int channelOffset);

public slots:
    // Opens the editor when the state is the stored one (or any state is
    // accepted) and the proxy has a memory API.
    void openAnEditor(int state);
    // The same with the current modifier state.
    void openAnEditor();

private:
    QUuid m_editor;
    int m_subId;
    int m_buttonState;
    TMemProxy* m_proxy;
    int m_channelOffset;
};
