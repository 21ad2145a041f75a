/*
 * Applies the editor's library function messages to the libraries of the console's own mixer
 * memory. A kind name is looked up in the library-info table and mapped to one library of the
 * memory. The slot-card kind is handled apart: only its clear is taken, on a slot and scene
 * decoded from the first pair, and its usage is answered by the scene library. apply first sets
 * the result to kNotAvailable, then matches the message name to a single library call, always
 * passing all dirty flags. It returns false, changing nothing, for a name it does not handle.
 */
#include "testconsole/consolelibraries.h"

#include "mixcore/library/libchannels.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libraryentrydata.h"
#include "mixcore/library/plugin.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace NS_SyncUtil;

namespace TestConsoleLibraries {
namespace {

// Every library call below is given this same set of all dirty flags.
constexpr std::uint32_t kFlags = DirtyFlag::kAll;

// A name not exactly kNameWidth characters long is never looked up, so it can never count as
// slot-card data.
bool isCardData(const QByteArray& kindName)
{
    const TCAT_ID_Plus_LibKind* row = kindName.size() == kNameWidth ? findLibInfo(kindName.constData()) : nullptr;
    return row && row->kindNumber == LibKindTable::kPluginKindNumber;
}

} // namespace

CLibraryBase* libraryOf(const QByteArray& kindName, CMixerMemory& memory)
{
    // A table row with a negative kind number has no library, so it yields null instead of being
    // cast to an unsigned index.
    const TCAT_ID_Plus_LibKind* row = kindName.size() == kNameWidth ? findLibInfo(kindName.constData()) : nullptr;
    return row && row->kindNumber >= 0 ? memory.GetLibrary(static_cast<std::uint32_t>(row->kindNumber)) : nullptr;
}

CLibraryBase* usageLibraryOf(const QByteArray& kindName, CMixerMemory& memory)
{
    // Slot-card data is kept with its scenes, so a usage query for it is answered from the scene
    // library.
    return isCardData(kindName) ? memory.GetLibrary(LibKind::kScene) : libraryOf(kindName, memory);
}

bool apply(const TFunctionMsg& message, CMixerMemory& memory, CPlugin* cards, std::int32_t& result)
{
    // Set before anything else, so a path that reaches no library call still reports
    // kNotAvailable. Two such paths are a card clear without cards and a LibLink_ with unknown
    // text.
    result = MemResult::kNotAvailable;
    if (isCardData(message.kind)) {
        if (message.name != "LibClr__")
            return false;
        std::uint16_t slot = 0;
        std::uint16_t scene = 0;
        // Needs cards, at least one pair and an address that pluginAddress accepts; otherwise
        // nothing is cleared but the message still counts as handled.
        if (cards && !message.pairs.empty() && LibraryEntryData::pluginAddress(message.pairs[0], slot, scene))
            result = cards->Clear(slot, scene);
        return true;
    }
    CLibraryBase* library = libraryOf(message.kind, memory);
    if (!library)
        return false;
    // Missing pairs and bytes read as 0, so a short message acts on entry 0. For example, a
    // LibPst__ with one pair pastes at entry 0.
    const auto pair = [&](std::size_t i) -> std::uint16_t { return i < message.pairs.size() ? message.pairs[i] : 0; };
    const auto byte = [&](std::size_t i) -> std::uint8_t { return i < message.bytes.size() ? message.bytes[i] : 0; };
    const std::uint16_t n = pair(0);
    const QByteArray& name = message.name;
    const bool scene = library->GetKind() == LibKind::kScene;

    if (name == "LibStr__" || name == "LibRcl__") {
        int part = 0;
        int index = 0;
        // The second pair is a console channel number; partAndIndex splits it into the library's
        // part and the index within that part.
        LibChannels::partAndIndex(library->GetKind(), pair(1), part, index);
        const auto p = static_cast<std::uint16_t>(part);
        const auto i = static_cast<std::uint16_t>(index);
        result = name == "LibStr__" ? library->Store(p, i, n, kFlags, false, false)
                                    : library->Recall(p, i, n, kFlags, false, false);
    } else if (name == "LibStrUd") {
        result = library->StoreUndo(kFlags);
    } else if (name == "LibRclUd") {
        result = library->RecallUndo(kFlags, false);
    } else if (name == "LibCpy__") {
        result = library->EditCopy(n, kFlags);
    } else if (name == "LibPst__") {
        result = library->EditPaste(pair(2), kFlags);
    } else if (name == "LibIns__") {
        result = library->EditInsert(pair(2), kFlags);
    } else if (name == "LibClr__") {
        // Scenes are cleared with EditClear, other libraries with Clear. A scene's slot-card data
        // is cleared only when the scene clear returned kOk and cards is present.
        result = scene ? library->EditClear(n, true, kFlags) : library->Clear(n, kFlags);
        if (scene && result == MemResult::kOk && cards)
            cards->EditClear(n);
    } else if (name == "LibCut__") {
        result = library->EditCut(n, false, kFlags);
    } else if (name == "LibEdtUd") {
        result = library->EditUndo(kFlags);
    } else if (name == "LibTitl_") {
        // The title is padded with spaces and the text is cut at kTitleSize, with no terminator
        // added.
        std::array<char, CLibraryBase::kTitleSize> title;
        title.fill(' ');
        std::copy_n(message.text.constData(), std::min<qsizetype>(message.text.size(), title.size()), title.begin());
        result = library->SetTitle(n, title.data(), kFlags);
    } else if (name == "LibPrtc_") {
        result = library->SetProtect(n, byte(0) != 0, kFlags);
    } else if (name == "LibLink_") {
        const std::uint16_t linked = pair(1);
        const bool on = byte(0) != 0;
        // The text picks which link to set. Any other text calls nothing and leaves kNotAvailable,
        // yet apply still returns true.
        if (message.text == "INPATCH_")
            result = library->SetInPatch(n, linked, on, kFlags);
        else if (message.text == "OUTPATCH")
            result = library->SetOutPatch(n, linked, on, kFlags);
        else if (message.text == "HA______")
            result = library->SetHALink(n, linked, on, kFlags);
    } else if (name == "LibCmnt_") {
        // The length is capped at kCommentSize before it is narrowed to one byte.
        const auto length = static_cast<std::uint8_t>(std::min<qsizetype>(message.text.size(), CLibraryBase::kCommentSize));
        result = library->SetComment(n, message.text.constData(), length, kFlags);
    } else if (name == "LibMidi_") {
        // The words that came; a shorter message leaves the rest 0.
        std::array<std::uint16_t, CLibraryBase::kMIDIMessageWords> words {};
        // Pair 0 is the entry number, so word w comes from pair w + 1.
        for (std::size_t w = 0; w < words.size(); ++w)
            words[w] = pair(w + 1);
        result = library->SetMIDIMessage(n, words.data(), byte(0) != 0, kFlags);
    } else if (name == "LibTime_") {
        // The year arrives whole in pair 1 and is stored as one byte counted from 2000. For
        // example, 2024 becomes 24, while 1999 gives -1 & 0xFF = 255.
        const DateTimeRecord stamp{static_cast<std::uint8_t>((pair(1) - 2000) & 0xFF), byte(0), byte(1), byte(2),
                                   byte(3), byte(4)};
        result = library->SetDateTime(n, &stamp, kFlags);
    } else if (name == "LibGpi__") {
        result = library->SetGPIOutControl(n, byte(0), byte(1), kFlags);
    } else if (name == "LibTrns_") {
        result = library->SetRemoteTransport(n, byte(0), byte(1), kFlags);
    } else if (name == "LibSlct_") {
        result = library->SetRecallSafeMaster(n, byte(0) != 0, kFlags);
    } else if (name == "LibDelay") {
        // The second byte is passed as the delay value and the first byte as the on flag.
        result = library->SetPGMDelay(n, byte(1), byte(0) != 0, kFlags);
    } else {
        return false;
    }
    return true;
}

} // namespace TestConsoleLibraries
