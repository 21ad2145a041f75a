/*
 * Shows and edits a scene's MIDI event, stored as a byte array of 16-bit entries with the high
 * byte first. getMemVal turns the entries up to the end code into blank-ended words through
 * entryText. A double click uses hitTest to find which word is under the pointer, then opens the
 * list's pop-up at the pointer, preset to that word's code and position. setVal writes one entry
 * back and moves the end code on when a byte replaces it.
 */
#include "plugins/liblist/citemelemmidi.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/liblist/cbaselistitem.h"

#include <QFontMetrics>
#include <QPoint>
#include <QRect>

namespace {

// The pop-up offers every byte, "NOP" and "END": "SW" and "ENC/FAD" belong
// to the console's own controls and are not chosen here.
class MyPreparePopup : public CListWidge::PreparePopup {
public:
    ~MyPreparePopup() override = default;
    // This removes the codes from kSwitch to kEncoderFader (0x100 and 0x101), so NOP (0x102) and
    // END (0x103) stay on offer.
    void prepare(CPopup* popup) override { popup->removeMenuRange(CItemElemMidi::kSwitch, CItemElemMidi::kEncoderFader); }
};

// One choice's label, and the choices in 25 groups of ten and one of eight.
const QSize kLabelSize(25, 10);
// The groups add up to 25 × 10 + 8 = 258 choices.
const QString kGroups = QStringLiteral(
    "10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;10;8");

int entryAt(const QByteArray& bytes, int index)
{
    // Entry i is bytes 2i (high) and 2i + 1 (low). The quint8 casts stop a byte of 0x80 or more
    // from sign-extending. For example, bytes 0x01, 0x03 give 0x103, the end code. The caller must
    // keep 2i + 1 inside the array.
    return (int(quint8(bytes[2 * index])) << 8) | int(quint8(bytes[2 * index + 1]));
}

void putEntry(QByteArray& bytes, int index, int code)
{
    // This is the inverse of entryAt and stores only the low 16 bits of the code.
    bytes[2 * index] = char((code >> 8) & 0xFF);
    bytes[2 * index + 1] = char(code & 0xFF);
}

} // namespace

CItemElemMidi::CItemElemMidi(int column, CBaseListItem& row, QString propertyName)
    : CItemElemSring(column, row, std::move(propertyName), 0, QString(), QString(), QString())
{
}

CItemElemMidi::~CItemElemMidi() = default;

QString CItemElemMidi::entryText(int code)
{
    switch (code) {
    case kSwitch:
        return QStringLiteral("SW ");
    case kEncoderFader:
        return QStringLiteral("ENC/FAD ");
    case kNoOperation:
        return QStringLiteral("NOP ");
    case kEnd:
        return QString();
    default:
        // A byte is shown as upper-case hex padded to two digits, followed by a blank, so 10 gives
        // "0A ". A code above 0xFF that is not one of the named codes shows more digits.
        return QStringLiteral("%1 ").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    }
}

int CItemElemMidi::wordCode(const QString& word)
{
    if (word == QLatin1String("SW"))
        return kSwitch;
    if (word == QLatin1String("ENC/FAD"))
        return kEncoderFader;
    if (word == QLatin1String("NOP"))
        return kNoOperation;
    if (word == QLatin1String("END"))
        return kEnd;
    bool ok = false;
    const int code = word.toInt(&ok, 16);
    // A word that does not parse as hex gives 0, the same code as the byte 00.
    return ok ? code : 0;
}

CItemElemMidi::Hit CItemElemMidi::hitTest(const QString& text, const QFontMetrics& metrics, int cellLeft, int x)
{
    // Each word owns its advance plus one blank, starting at the indent. For example, take
    // cellLeft 100, an indent of 3, words 14 px wide and a blank of 4 px. Word one spans 100 to
    // 121 (its span reaches back to the cell edge) and word two spans 121 to 139. So x = 130 gives
    // position 2 and x = 150 gives position 3 with kEnd.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    int start = cellLeft + CListWidgeItem::kTextIndent;
    for (int k = 0; k < words.size(); ++k) {
        const int end = start + metrics.horizontalAdvance(words[k]) + gap;
        const int from = k == 0 ? cellLeft : start;
        if (x >= from && x < end)
            return {k + 1, wordCode(words[k])};
        start = end;
    }
    return {int(words.size()) + 1, kEnd};
}

bool CItemElemMidi::getMemVal(QString& text)
{
    if (m_propertyName.isNull())
        return false;
    const QVariant v = readProperty(m_propertyName);
    if (!v.isValid())
        return false;
    const QByteArray bytes = v.toByteArray();
    // The count is capped at 20 entries and at whole byte pairs, so an odd trailing byte is
    // ignored.
    const int count = qMin(int(kEntries), int(bytes.size() / 2));
    // The text is cleared only after the checks above pass; when they fail, the caller's text is
    // left as it was.
    text = QString();
    for (int i = 0; i < count; ++i) {
        const int code = entryAt(bytes, i);
        if (code == kEnd)
            break;
        text += entryText(code);
    }
    return false;
}

void CItemElemMidi::setVal(int value, int position)
{
    if (position < 1 || position > kEntries)
        return;
    const QVariant v = readProperty(m_propertyName);
    if (!v.isValid())
        return;
    QByteArray bytes = v.toByteArray();
    // An array too short to hold the entry is left untouched.
    if (bytes.size() < 2 * position)
        return;
    const int index = position - 1;
    const int code = value & 0xFFFF;
    // For example, take "90 3C" with END at position 3. setVal(0x40, 3) writes 0x40 there and, if
    // the array holds at least 8 bytes, writes END at position 4. At position 20 there is no room
    // left for a new end code.
    const bool endOverwritten = entryAt(bytes, index) == kEnd && code != kEnd;
    putEntry(bytes, index, code);
    if (endOverwritten && position < kEntries && bytes.size() >= 2 * (position + 1))
        putEntry(bytes, index + 1, kEnd);
    // The row is redrawn only when the property write succeeds.
    if (writeProperty(m_propertyName, bytes))
        m_row.updateScreen();
}

bool CItemElemMidi::doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                                  const QPoint& globalPos)
{
    const QString text = getText(0);
    const QPoint click = list.mapFromGlobal(globalPos);
    // Both x values are global: the cell's left edge comes from rect's list coordinates mapped to
    // global, and the pointer x is already global.
    const Hit hit = hitTest(text, QFontMetrics(list.font()), list.mapToGlobal(rect.topLeft()).x(), globalPos.x());
    // Moving rect's top-left to the click, in list coordinates, makes the pop-up open at the
    // pointer.
    rect.setTopLeft(click);
    // prepare is a local, so doPopup can use it only while the call runs.
    MyPreparePopup prepare;
    list.doPopup(&row, m_column, hit.preset, rect, m_tableId, memApi, hit.position, kLabelSize, kGroups, &prepare);
    return true;
}
