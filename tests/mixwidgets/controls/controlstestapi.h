#pragma once
// The bound-value test memory API with what the controls also ask of it:
// display texts, typed numbers, the sampling frequency, undo steps and an
// optional fader law.

#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QMap>
#include <QPixmap>
#include <QStringList>

class ControlsTestAPI : public BoundTestAPI {
public:
    int frequency = 48000;
    int undoCount = 0;
    bool faderLaw = false;

    int MAPI_frequency(long* result) const override
    {
        setResult(result, kOk);
        return frequency;
    }
    HResult MAPI_getDisplayStringForValue(short, int tableId, QString* text, QPixmap*, int value, int, short,
                                          short) const override
    {
        if (text)
            *text = QStringLiteral("T%1:%2").arg(tableId).arg(value);
        return kOk;
    }
    int MAPI_getIndFloatParam(int, float value, int) override { return static_cast<int>(value * 10); }
    HResult MAPI_save4undo(TMemProxy* proxy) override
    {
        if (!proxy)
            return kFailure;
        ++undoCount;
        return kOk;
    }
    // A law that doubles: position = value / 2 of the length; only when on.
    HResult MAPI_faderConvertNonLinearToLinear(int& inout, short, short, int value) override
    {
        if (!faderLaw)
            return kFailure;
        inout = value / 4;
        return kOk;
    }
    HResult MAPI_faderConvertLinearToNonLinear(int& inout, short, short, int position) override
    {
        if (!faderLaw)
            return kFailure;
        inout = position * 4;
        return kOk;
    }
};

// String tables by id on top of a test memory API (the choice lists of
// pop-ups and in-place editors): an unknown id or a null list is refused.
template <class Base>
class WithStringTables : public Base {
public:
    QMap<int, QStringList> tables;

    HResult MAPI_stringList(int tableId, QStringList* list) const override
    {
        if (!list)
            return kInvalidArg;
        list->clear();
        const auto it = tables.constFind(tableId);
        if (it == tables.constEnd())
            return kInvalidArg;
        *list = *it;
        return kOk;
    }
};
