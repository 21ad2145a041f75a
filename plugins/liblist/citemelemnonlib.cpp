/*
 * Event-list columns fed by notifiers instead of entry properties. bind makes a receiver whose
 * slot passes each reported value to the column's dataUpdate. The trigger column turns the time
 * parameter into text and redraws the row, while the scene column formats the scene number and
 * passes the scene index to the row. The column owns its receiver and the receiver owns its
 * notifier, so destruction goes column, then receiver, then notifier.
 */
#include "plugins/liblist/citemelemnonlib.h"

#include "parambind/csimplenotifier.h"
#include "plugins/liblist/cbaselistitem.h"

namespace {

// The trigger kinds in the two top bits of the time parameter.
constexpr quint32 kIntervalBit = 0x80000000u;
// Both top bits set means manual; only the top bit set means an interval. That is why manual is
// tested first.
constexpr quint32 kManualBits = 0xC0000000u;
// The trigger text stands ten blanks in from the cell's left.
const QString kTriggerIndent = QString(10, QLatin1Char(' '));

} // namespace

// ---------------------------------------------------------------- receiver

CItemElemNonLibTR::CItemElemNonLibTR(CBaseListItemElem& owner) : QObject(nullptr), m_owner(owner) {}

CItemElemNonLibTR::~CItemElemNonLibTR()
{
    delete m_notifier;
    m_notifier = nullptr;
}

void CItemElemNonLibTR::slotTimeUpdate(int value)
{
    m_owner.dataUpdate(value);
}

// ---------------------------------------------------------------- shared

CItemElemNonLibBase::CItemElemNonLibBase(int column, CBaseListItem& row, QString namedAddress)
    : CBaseListItemElem(column, row, std::move(namedAddress))
{
}

CItemElemNonLibBase::~CItemElemNonLibBase()
{
    delete m_receiver;
    m_receiver = nullptr;
}

void CItemElemNonLibBase::bind()
{
    // bind runs from each derived constructor, so the notifier's first report reaches the derived
    // dataUpdate. Without a memory API the receiver gets no notifier and the text stays empty.
    m_receiver = new CItemElemNonLibTR(*this);
    if (IMemAPI* api = m_row.getMemApi())
        m_receiver->setNotifier(CSimpleNotifier::Create(*api, m_receiver, m_propertyName, m_row.rowNumber(),
                                                        SLOT(slotTimeUpdate(int))));
}

bool CItemElemNonLibBase::isText(int) const
{
    return true;
}

bool CItemElemNonLibBase::doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&)
{
    return false;
}

// This only passes the flag on. getMemVal reads m_inUse to blank the cell, while dataUpdate keeps
// m_cellText current.
void CItemElemNonLibBase::setInUse(bool inUse)
{
    CBaseListItemElem::setInUse(inUse);
}

// ---------------------------------------------------------------- trigger

CItemElemNonLibTrigger::CItemElemNonLibTrigger(int column, CBaseListItem& row, QString namedAddress, int, int, int)
    : CItemElemNonLibBase(column, row, std::move(namedAddress))
{
    bind();
}

CItemElemNonLibTrigger::~CItemElemNonLibTrigger() = default;

QString CItemElemNonLibTrigger::triggerText(int value)
{
    const quint32 v = quint32(value);
    if ((v & kManualBits) == kManualBits)
        return QStringLiteral("[MANUAL]");
    if (v & kIntervalBit) {
        // The interval is counted in tenths of a second: 0x80000019 gives 25 / 10, which prints as
        // a fixed sign, a blank and "2.5SEC".
        const double seconds = double(v & ~kIntervalBit) / 10.0;
        return QString(QChar(0x20AC)) + QLatin1Char(' ') + QString::asprintf("%.1fSEC", seconds);
    }
    // A time code is four bytes, high to low, printed as two-digit fields: 0x01020304 gives
    // "01:02:03.04".
    return QString::asprintf("%02u:%02u:%02u.%02u", (v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

bool CItemElemNonLibTrigger::getMemVal(QString& text)
{
    text = m_inUse ? kTriggerIndent + m_cellText : QString();
    return true;
}

void CItemElemNonLibTrigger::dataUpdate(int value)
{
    m_cellText = triggerText(value);
    // The trigger text changes only here, so the row is redrawn to show it.
    m_row.updateScreen();
}

// ---------------------------------------------------------------- scene

CItemElemNonLibId::CItemElemNonLibId(int column, CBaseListItem& row, QString namedAddress, int, int, int)
    : CItemElemNonLibBase(column, row, std::move(namedAddress))
{
    bind();
}

CItemElemNonLibId::~CItemElemNonLibId() = default;

bool CItemElemNonLibId::getMemVal(QString& text)
{
    text = m_inUse ? m_cellText : QString();
    return true;
}

void CItemElemNonLibId::dataUpdate(int value)
{
    // The stored value is the scene number plus 1. A value of 5 shows "004" and points the row at
    // scene 4, while 0 shows nothing and points it at -1.
    m_cellText = value != 0 ? QString::asprintf("%03d", value - 1) : QString();
    m_row.dataUpdate(value - 1);
}
