#pragma once
// TimeDisplayAddOn: the add-on of the time-code counter plug-in. One editor,
// the modeless counter window under Windows > Timecode Counter (Ctrl+7),
// which the console also opens and closes by its window code "TCCOUNT_".
// The add-on keeps neither the memory API nor the client services.

#include "plugins/common/ceditoraddon.h"

class TimeDisplayAddOn : public CEditorAddOn {
public:
    // 7CD35050-AFA6-4723-B3B2-135BA13485BA
    static const Vx_GUID guid;

    TimeDisplayAddOn();

protected:
    // The counter window for editor 1; null for any other number.
    QWidget* createWindow(int editor) override;
};
