#pragma once
// The buttons both library pages place alike: the operation buttons of the
// button column and the file tool bar's buttons, with their names, places,
// empty texts and no keyboard focus.

#include "mixwidgets/controls/conoffbutton.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QString>

template <class Page>
void expectPageButtons(const Page& page)
{
    const struct {
        COnOffButton* button;
        const char* name;
        QRect geometry;
    } buttons[] = {
        {page.onoffStore, "onoffStore", QRect(0, 81, 52, 15)},
        {page.onoffRecall, "onoffRecall", QRect(0, 104, 52, 15)},
        {page.onoffClear, "onoffClear", QRect(0, 389, 52, 15)},
        {page.onoffUndo, "onoffUndo", QRect(0, 412, 52, 15)},
        {page.onoffProtect, "onoffProtect", QRect(0, 461, 52, 15)},
        {page.onoffFileOpen, "onoffFileOpen", QRect(5, 20, 38, 15)},
        {page.onoffFileClose, "onoffFileClose", QRect(45, 20, 38, 15)},
        {page.onoffFileSave, "onoffFileSave", QRect(85, 20, 38, 15)},
        {page.onoffFileSaveAs, "onoffFileSaveAs", QRect(125, 20, 52, 15)},
    };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.name;
        EXPECT_EQ(b.button->objectName(), QString::fromLatin1(b.name));
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.name;
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus) << b.name;
        EXPECT_TRUE(b.button->text().isEmpty()) << b.name;
    }
}
