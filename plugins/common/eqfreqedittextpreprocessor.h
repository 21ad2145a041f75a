#pragma once
// EqFreqEditTextPreprocessor: lets an EQ frequency shown in kilohertz
// ("1.25kHz") be edited as a plain number of hertz ("1250"). Installed on an
// editable CLabelDisplay, which owns it.

#include "mixwidgets/controls/clabeldisplay.h"

class EqFreqEditTextPreprocessor : public CLabelDisplay::CEditTextPreprocessor {
public:
    // A text with "kHz" (exactly these letters) becomes the number before it
    // times 1000, without decimals, and the format "%.0f"; a number that does
    // not read counts as 0. Any other text and its format stay.
    void preprocess(QString& text, QString& format) const override;
};
