// Value display and conversions of the memory API: value texts and lists,
// typed numbers, the fader law, effect parameter names and the texts of
// result codes.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/faderlaw.h"
#include "mixcore/link/valuedisplay.h"
#include "mixcore/memory/names/valuetables.h"
#include "platform/deskutil/nsutilities.h"

#include <QPixmap>

using namespace NS_ValueDisplay;

namespace {

constexpr short kEffectElement = 118;     // kEffect: one channel per effect unit
constexpr short kEffectTypeParameter = 10; // kEffectType
constexpr short kPairModeElement = 148;    // kSetupPairMode
constexpr short kCurrentFsElement = 312;   // kBackupCurrentFs
constexpr int kSecondPositionTable = 0x1000;
constexpr int kNoPosition = 0xFF;

// The display positions of an effect parameter for an effect type: the
// effect module's mapping answers here once it exists; until then no
// parameter has a display position.
bool effectDisplayPositions(int type, int parameter, int& first, int& second)
{
    (void)type;
    (void)parameter;
    first = second = kNoPosition;
    return false;
}

// The effect display's fields of one display position: the effect module's
// display object answers here once it exists; until then none.
bool effectDisplayField(int unit, int position, TEffectField& field)
{
    (void)unit;
    (void)position;
    field = TEffectField {};
    return false;
}

// The text (and image) of an effect parameter's value at a display
// position. The text names an image file when the effect shows the value as
// a picture.
HResult getDisplayStringForEffectValue(int unit, int position, QString* text, QPixmap* image, int value)
{
    TEffectField field;
    effectDisplayField(unit, position, field);
    bool isImage = false;
    const QString shown = effectValueText(field, position, value, isImage);
    if (text)
        *text = shown;
    if (isImage && image)
        *image = NS_Utilities::loadPixmap(shown);
    return kOk;
}

} // namespace

int CorvoIMemAPI::tableVariantFor(int tableId) const
{
    const int pairMode = MAPI_getIndParam(kPairModeElement, 0, 0, false, nullptr);
    const int fsCode = MAPI_getIndParam(kCurrentFsElement, 0, 0, false, nullptr);
    return tableVariant(tableId, pairMode, fsCode);
}

HResult CorvoIMemAPI::MAPI_stringList(int tableId, QStringList* list) const
{
    if (!list)
        return kInvalidArg;
    list->clear();
    const TInfo* table = StringTableForTableId(tableId, IMemAPI::EFreqSelector(tableVariantFor(tableId)));
    if (!table || !table->strings)
        return kInvalidArg;
    for (int i = 0; i < table->count && table->strings[i]; ++i)
        list->append(QString::fromLatin1(table->strings[i]));
    return kOk;
}

HResult CorvoIMemAPI::MAPI_translateErrorCode(long code, QString* text)
{
    if (!text)
        return kFailure;
    QByteArray known;
    {
        // Built on first use and kept until the memory API goes.
        Locker locker(*this);
        if (!m_errorTexts) {
            m_errorTexts = new QMap<long, QByteArray>;
            int count = 0;
            const TResultCodeText* texts = resultCodeTexts(count);
            for (int i = 0; i < count; ++i)
                m_errorTexts->insert(texts[i].code, QByteArray(texts[i].text));
        }
        known = m_errorTexts->value(resultCodeKey(code));
    }
    *text = resultCodeMessage(code, known.isNull() ? nullptr : known.constData());
    return kOk;
}

HResult CorvoIMemAPI::MAPI_getDisplayStringForValue(short channel, int tableId, QString* text, QPixmap* image,
                                                    int value, int, short element, short parameter) const
{
    if (!text)
        return kOk;

    if (element == kEffectElement) {
        const int type = MAPI_getIndParam(kEffectElement, kEffectTypeParameter, channel, false, nullptr);
        int first = kNoPosition;
        int second = kNoPosition;
        if (!effectDisplayPositions(type, parameter, first, second)) {
            *text = QString();
            return kOk;
        }
        const int position = tableId == kSecondPositionTable ? second : first;
        return getDisplayStringForEffectValue(channel, position, text, image, value);
    }

    HResult answer = kOk;
    if (!formulaText(tableId, value, *text)) {
        const TInfo* table = StringTableForTableId(tableId, IMemAPI::EFreqSelector(tableVariantFor(tableId)));
        if (table) {
            *text = tableText(*table, value);
        } else {
            *text = QString::number(value);
            answer = kInvalidArg;
        }
    }
    if (answer == kOk)
        replaceInfinity(*text);
    return answer;
}

int CorvoIMemAPI::MAPI_getIndFloatParam(int tableId, float value, int variant)
{
    // The formulas with an inverse ignore the table; every other id (also
    // the formulas without one) looks for a number table of its own.
    const TFloatInfo* table = variant >= 0 && variant <= 3
        ? FloatTableForTableId(tableId, IMemAPI::EFreqSelector(variant))
        : nullptr;
    return floatParamValue(tableId, value, table);
}

HResult CorvoIMemAPI::MAPI_faderConvertLinearToNonLinear(int& value, short element, short parameter, int offset)
{
    if (!isFaderParameter(element, parameter))
        return kFailure;
    const auto pixels = static_cast<std::uint8_t>(value & 0xFF);
    if (pixels == 0)
        return kInvalidArg; // a fader without pixels has no law
    value = DragFadIntDatCalc(static_cast<std::uint8_t>(offset & 0xFF), pixels);
    return kOk;
}

HResult CorvoIMemAPI::MAPI_faderConvertNonLinearToLinear(int& value, short element, short parameter, int position)
{
    if (!isFaderParameter(element, parameter))
        return kFailure;
    const auto pixels = static_cast<std::uint8_t>(value & 0xFF);
    if (pixels == 0)
        return kInvalidArg; // a fader without pixels has no law
    value = ViewFadPointCalc(static_cast<std::uint16_t>(position & 0xFFFF), pixels);
    return kOk;
}

HResult CorvoIMemAPI::MAPI_getParamName(int& direction, int& position, QString& name, short& element,
                                        short& parameter, int unit, bool* shown) const
{
    // The effect module maps display positions to memory addresses, names
    // them and tells which are hidden for a type; until it exists no
    // position maps, nothing is hidden and no name is known.
    (void)direction;
    (void)element;
    (void)parameter;
    (void)unit;
    (void)position;
    name.clear();
    if (shown)
        *shown = true;
    return kFailure;
}
