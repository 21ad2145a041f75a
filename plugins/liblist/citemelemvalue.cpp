/*
 * Shows a stored integer as decimal text by dividing it by the divisor and printing it in the
 * value format. A double click opens the list's number editor with m_bridge as the receiver. The
 * bridge hands the accepted number to acceptNum, which clamps it, scales it back by the divisor
 * and writes it.
 */
#include "plugins/liblist/citemelemvalue.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/cbaselistitem.h"

#include <cmath>

namespace {

const QString kDelayEnable = QStringLiteral("lib_midi_delay_enable");
const QString kSwitchedOff = QStringLiteral("----");

} // namespace

// The bridge has no QObject parent; as a member of the column, it lives exactly as long as the
// column.
CItemElemValueBridge::CItemElemValueBridge(CItemElemValue& owner) : QObject(nullptr), m_owner(owner) {}

CItemElemValueBridge::~CItemElemValueBridge() = default;

void CItemElemValueBridge::acceptNum(double number)
{
    m_owner.acceptNum(number);
}

// A divisor of 0 or below becomes 1, so neither the division for display nor the scaling on write
// uses zero.
CItemElemValue::CItemElemValue(int column, CBaseListItem& row, const QString& propertyName, double minimum,
                               double maximum, int divisor, const QString& valueFormat)
    : CItemElemSring(column, row, propertyName, 0, QString(), QString(), QString()), m_bridge(*this),
      m_minimum(minimum), m_maximum(maximum), m_divisor(divisor > 0 ? divisor : 1), m_valueFormat(valueFormat)
{
}

CItemElemValue::~CItemElemValue() = default;

bool CItemElemValue::isEnabledMidiDelay() const
{
    return readFlag(kDelayEnable);
}

bool CItemElemValue::getMemVal(QString& text)
{
    if (!m_row.isValid())
        return false;
    const QVariant v = readProperty(m_propertyName);
    if (!v.isValid()) {
        text = QString();
        return false;
    }
    if (isEnabledMidiDelay()) {
        m_value = double(v.toInt()) / double(m_divisor);
        // Example: stored 25 with divisor 10 and format "%.1fs" gives m_value 2.5 and the text
        // "2.5s".
        text = QString::asprintf(m_valueFormat.toLatin1().constData(), m_value);
        return true;
    }
    text = kSwitchedOff;
    return true;
}

bool CItemElemValue::doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI*, const QPoint&)
{
    if (!isEnabledMidiDelay())
        return false;
    const QString start = getText(0);
    // The cell's current text is the editor's starting text.
    list.doNumEditBox(&row, &m_bridge, start, QString(), rect);
    return false;
}

void CItemElemValue::acceptNum(double number)
{
    double x = number;
    // Example: range 0.0 to 30.0 with divisor 10; input 2.57 stores 25, and input 45 stores 300.
    if (x < m_minimum)
        x = m_minimum;
    else if (!(x <= m_maximum))
        x = m_maximum;
    m_value = x;
    // The value is read before the write, so the document status is touched only when the stored
    // value really changed.
    const QVariant before = readProperty(m_propertyName);
    setMemVal(int(std::trunc(x * m_divisor)));
    if (readProperty(m_propertyName) != before)
        m_row.updateDocumentStatus();
}
