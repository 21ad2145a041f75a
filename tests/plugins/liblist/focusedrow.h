#pragma once
// Gives a list of a shown, active page the focus and selects one of its
// rows as a click would (the row current and selected, the list told).

#include "mixwidgets/list/clistwidge.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

inline void focusListRow(CListWidge* list, int index)
{
    list->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    const QList<CListWidgeItem*> rows = list->rows();
    ASSERT_GT(rows.size(), index);
    list->clearSelection();
    list->setCurrentItem(rows[index]);
    list->setRowSelected(rows[index], true);
    list->slotSelectionChanged();
}
