#pragma once
// The values of one element that differ between the editor's memory and the
// test console's, as "element/parameter/channel editor:console" lines, and
// the scene blocks whose bytes differ.

#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "testconsole/testconsole.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

// Under the API lock.
inline void appendElementDifferences(std::string& out, const CMixerMemory* editor, TestConsole& console,
                                     std::uint32_t element)
{
    const CElement* e = editor->GetElement(element);
    for (std::uint32_t p = 0; p < e->GetNumParams(); ++p) {
        for (std::uint32_t c = 0; c < e->GetChannels(); ++c) {
            const std::int32_t ours = e->GetIndParamCore(c, p, kPreviewStateCurrent);
            const std::int32_t theirs = console.consoleValue(int(element), int(p), int(c));
            if (ours != theirs)
                out += std::to_string(element) + "/" + std::to_string(p) + "/" + std::to_string(c) + " "
                       + std::to_string(ours) + ":" + std::to_string(theirs) + "\n";
        }
    }
}

// Every address of the scene's memory area (elements 0 to 124) whose value
// differs between the two memories.
inline std::string sceneAreaDifferences(CorvoIMemAPI* api, TestConsole& console)
{
    constexpr std::uint32_t kSceneElements = 125;
    std::string out;
    api->MAPI_lock(true);
    for (std::uint32_t e = 0; e < kSceneElements; ++e)
        appendElementDifferences(out, api->mixerMemory(), console, e);
    api->MAPI_lock(false);
    return out;
}

// The stored scenes (and the scene's current data, index 512) whose bytes
// differ between the two memories, as "scene block N: M bytes apart" lines;
// a block the editor cannot read counts as apart.
inline std::string sceneBlockDifferences(CorvoIMemAPI* api, TestConsole& console, std::initializer_list<int> indices)
{
    constexpr int kScene = 0;
    std::string out;
    for (const int index : indices) {
        const QByteArray ours = editorLibData(api, kScene, index);
        const QByteArray theirs = console.consoleLibraryData(kScene, index);
        if (ours.isEmpty() || ours != theirs) {
            int apart = 0;
            for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i)
                apart += i >= ours.size() || i >= theirs.size() || ours[i] != theirs[i];
            out += "scene block " + std::to_string(index) + ": " + std::to_string(apart) + " bytes apart\n";
        }
    }
    return out;
}
