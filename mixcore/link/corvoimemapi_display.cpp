// Value display and conversions of the memory API: value texts and lists,
// typed numbers, the fader law, effect parameter names and the texts of
// result codes.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxformat.h"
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
// With this table id an effect value is shown at its second display position instead of its first.
constexpr int kSecondPositionTable = 0x1000;

} // namespace

// The variant depends on the pair mode and the current sampling-frequency code, both read from
// channel 0, parameter 0. The string lists and the display texts choose their tables through this
// one function.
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
    // The list is emptied before the lookup, so a failure leaves it empty. Copying stops at the
    // table's count or at its first null string, whichever comes first.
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
        // The map is filled once, under the lock, from resultCodeTexts. A code with no entry gives
        // a null QByteArray, which is handed on as nullptr. The message itself is built outside
        // the lock.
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
    // Without a text to fill there is nothing to do, and the answer is still kOk. The unnamed int
    // argument is not used.
    if (!text)
        return kOk;

    if (element == kEffectElement) {
        Locker locker(*this);
        // The effect type is the low byte of the unit's type parameter. When there is no effect
        // display, or the address has no display position for that type, the text is empty and the
        // answer is still kOk.
        const int type = MAPI_getIndParam(kEffectElement, kEffectTypeParameter, channel, false, nullptr) & 0xFF;
        const FX_MEMAPI_ADR address{element, parameter};
        FX_ADR2POS positions{};
        CEffectDisp* display = effects();
        if (!display || fx_cnvAdrToDispPos(static_cast<unsigned char>(type), &address, &positions) != FxResult::kSuccess) {
            *text = QString();
            return kOk;
        }
        const int position = tableId == kSecondPositionTable ? positions.secondPosition : positions.position;
        // The display's answer for every field of the position: a picture or the value text.
        FX_PRMINFO info{};
        // The field pairs the display's answer with the info text. effectValueText sets isImage
        // when the text names a picture, and that picture is loaded only if the caller passed an
        // image.
        const TEffectField field{static_cast<unsigned int>(display->GetParam(channel, position, &info, FxInfo::kAll)),
                                 info.text};
        bool isImage = false;
        *text = effectValueText(field, position, value, isImage);
        if (isImage && image)
            *image = NS_Utilities::loadPixmap(*text);
        return kOk;
    }

    HResult answer = kOk;
    // A formula comes first, then the string table. With neither, the plain number is shown and
    // the answer is kInvalidArg. Infinity is replaced only on the kOk path, so that fallback
    // number is left as it is.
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
    // Only variants 0 to 3 look for a number table; any other variant passes a null table.
    return floatParamValue(tableId, value, table);
}

HResult CorvoIMemAPI::MAPI_faderConvertLinearToNonLinear(int& value, short element, short parameter, int offset)
{
    if (!isFaderParameter(element, parameter))
        return kFailure;
    // The low byte of value holds the pixel count, and offset is cut to its low byte. For a value
    // of 0x1C8 the count is 0xC8, which is 200 pixels. When the call fails, value is left
    // unchanged.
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
    // In this direction the position is cut to its low 16 bits before the law is applied.
    value = ViewFadPointCalc(static_cast<std::uint16_t>(position & 0xFFFF), pixels);
    return kOk;
}

HResult CorvoIMemAPI::MAPI_getParamName(int& direction, int& position, QString& name, short& element,
                                        short& parameter, int unit, bool* shown) const
{
    Locker locker(*this);
    // Only the low byte of the position is looked up. The effect type comes from the unit's
    // channel of the effect element.
    const int given = position & 0xFF;
    const auto type = static_cast<unsigned char>(MAPI_getIndParam(kEffectElement, kEffectTypeParameter,
                                                                  static_cast<short>(unit), false, nullptr) & 0xFF);
    FX_MEMAPI_ADR address{};
    const bool maps = fx_cnvDispToAdrOfs(type, static_cast<unsigned char>(given), &address) == FxResult::kSuccess;
    name.clear();
    if (maps) {
        // Which half of a value the position shows: 1 the first, -1 the second, 0 a value of its own.
        FX_ADR2POS positions{};
        fx_cnvAdrToDispPos(type, &address, &positions);
        if (positions.secondPosition >= 0) {
            direction = given == positions.position ? 1 : given == positions.secondPosition ? -1 : 0;
        } else {
            const FX_MEMAPI_ADR next{address.element, address.parameter + 1};
            FX_ADR2POS nextPositions{};
            fx_cnvAdrToDispPos(type, &next, &nextPositions);
            direction = given == nextPositions.position ? 1 : 0;
        }
        // element, parameter, direction and the name are set only when the display position maps
        // to an address; otherwise they keep whatever they held.
        element = static_cast<short>(address.element);
        parameter = static_cast<short>(address.parameter);
        FX_PRMINFO info{};
        if (getFxParam(info, address.element, address.parameter, unit, FxInfo::kName))
            name = QString::fromLatin1(info.name).simplified();
    }
    const int offset = fx_DispToAdrOfs(type, static_cast<unsigned char>(given));
    // The position is overwritten with its address offset unless the offset is kNone for a display
    // position above 63. The shown flag and the position are updated even when the answer is
    // kFailure.
    if (!(offset == fxtables::kNone && given > 63))
        position = offset;
    if (shown)
        *shown = !isHiddenFxParam(unit, given);
    return maps ? kOk : kFailure;
}
