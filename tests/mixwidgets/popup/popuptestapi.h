#pragma once
// The controls' test memory API with string tables, a recording
// confirmation hook, and a pop-up bound to one of its parameters in a shown
// window.

#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/popup/cpopup.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using PopupTestAPI = WithStringTables<ControlsTestAPI>;

// A confirmation hook that records what it was asked and answers as told.
class RecordingConfirm : public NS_Utilities::IConfirmUserAction {
public:
    struct Question {
        QWidget* widget;
        int oldValue;
        int newValue;
    };
    int answer = 0;
    std::vector<Question> questions;

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override
    {
        questions.push_back({widget, oldValue, newValue});
        return answer;
    }
};

// kTestFader/kPan of channel 0.
constexpr int kPopupElement = 61;
constexpr int kPopupParameter = 1;

class PopupFixture : public ::testing::Test {
protected:
    PopupTestAPI api;
    QWidget window;
    CPopup* popup = new CPopup(&window);

    // Binds the pop-up with the parameter's minimum and stored value.
    void bind(int stored, int minimum = 0)
    {
        api.minimums.insert({kPopupElement, kPopupParameter, 0}, minimum);
        api.maximums.insert({kPopupElement, kPopupParameter, 0}, 1000);
        api.store(kPopupElement, kPopupParameter, 0, stored);
        popup->setNamedAddress(QStringLiteral("00kTestFader/kPan"));
        popup->setGeometry(10, 10, 60, 14);
        window.resize(300, 200);
        window.show();
        api.MAPI_assignServer(&window, 0);
        api.writes.clear();
        api.writeAttempts = 0;
    }
    int stored() const { return api.stored(kPopupElement, kPopupParameter, 0); }
    void consoleChange(int value) { api.consoleChange(kPopupElement, kPopupParameter, 0, value); }
    std::vector<int> writtenValues() const
    {
        std::vector<int> values;
        for (const auto& w : api.writes)
            values.push_back(w.value);
        return values;
    }
};
