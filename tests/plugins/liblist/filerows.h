#pragma once
// What a file list holds, to compare before a save and after a load: each
// row's whole entry and its title, in list order.

#include "mixwidgets/list/clistwidge.h"

#include <QByteArray>
#include <QList>

namespace LibListTest {

inline QList<QByteArray> fileRowContents(const CListWidge& list)
{
    QList<QByteArray> all;
    for (CListWidgeItem* row : list.rows()) {
        QByteArray data;
        row->getBufferAll(data);
        all << data + row->getText(1, 0).toUtf8();
    }
    return all;
}

} // namespace LibListTest
