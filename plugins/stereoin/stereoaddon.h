#pragma once
// StereoAddOn: the add-on of the stereo-input plug-in. One editor, the
// modeless "ST IN" window; it keeps neither the memory API nor the client
// services.

#include "plugins/common/ceditoraddon.h"

class StereoAddOn : public CEditorAddOn {
public:
    // 957F37B6-DC40-499B-8D9F-069D930BF602
    static const Vx_GUID guid;

    StereoAddOn();

protected:
    // Editor 1: a StereoIEditorExtensions without a name, deleted when closed.
    QWidget* createWindow(int editor) override;
};
