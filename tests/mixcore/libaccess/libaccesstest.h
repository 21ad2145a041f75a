/*
 * A gtest fixture that makes one memory API per test through a member initialiser, checks it in
 * SetUp, and releases it in TearDown only after destroying every entry object the test made.
 * Helpers build console-side accessors and entry objects over a library kind and the shared
 * plug-in store. Other helpers read and write one parameter, either through the memory API with
 * its procedures or straight into an element's stored value. They also copy a library entry or a
 * plug-in block into a vector sized from the library's data size or the fixed block size.
 */
#pragma once
// The console's memory API with its libraries and slot-card data, and
// accessors and entry objects made over them as the memory API makes them.

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/libaccess/ccorvolibinfo.h"
#include "mixcore/libaccess/clibaccessmapi.h"
#include "mixcore/library/libids.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/plugin.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/memory/element.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class LibAccessTest : public ::testing::Test {
protected:
    // The API pointer is already set by the member initialiser when SetUp runs; a fatal assertion
    // here skips the test body if creation failed.
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(api, nullptr);
    }
    void TearDown() override
    {
        objects.clear(); // the entry objects go before the memory API
        // TearDown still runs when SetUp's assertion failed, so a null API is skipped rather than
        // released.
        if (api)
            api->Release();
        // Delivers Qt events still queued from the test, so none stays pending once the API is
        // gone.
        QCoreApplication::sendPostedEvents();
    }

    CLibraryBase* library(unsigned kind) const { return api->mixerMemory()->GetLibrary(kind); }
    CPlugin* plugins() const { return api->mixerMemory()->pluginStore(); }
    // A fresh accessor on each call, owned by the caller; the kind goes in as an int.
    std::unique_ptr<CLibAccessMapi> consoleAccessor(unsigned kind) const
    {
        return std::make_unique<CLibAccessMapi>(api, int(kind), library(kind), plugins());
    }
    // A console-side entry object, owned by the fixture.
    template <typename Entry = CCorvoLibInfoBase>
    Entry* consoleEntry(unsigned kind, unsigned short number)
    {
        // The entry gets its own newly made accessor and the API lock; the entry itself is kept in
        // objects so TearDown deletes it before the API.
        auto* entry = new Entry(api, new CLibAccessMapi(api, int(kind), library(kind), plugins()), number,
                                api->apiLock());
        objects.emplace_back(entry);
        return entry;
    }
    CCorvoLibInfo* consoleScene(unsigned short number) { return consoleEntry<CCorvoLibInfo>(LibKind::kScene, number); }

    void set(std::uint32_t element, std::uint32_t parameter, std::uint32_t channel, int value) const
    {
        // Goes through the memory API with flags 0x1FFF and no posting; note the argument order is
        // element, parameter, channel, and every index must fit in a short.
        api->MAPI_setIndParam(short(element), short(parameter), short(channel), value, 0x1FFF, IMemAPI::ePostNone);
    }
    // A stored value written without any procedure (linked parameters stay as they are).
    void put(std::uint32_t element, std::uint32_t parameter, std::uint32_t channel, int value) const
    {
        // Unlike set, the core call takes channel before parameter and writes only the current
        // preview state.
        api->mixerMemory()->GetElement(element)->SetIndParamCore(channel, parameter, value, kPreviewStateCurrent);
    }
    int get(std::uint32_t element, std::uint32_t parameter, std::uint32_t channel) const
    {
        return api->MAPI_getIndParam(short(element), short(parameter), short(channel), false, nullptr);
    }
    // A nonzero result from the library counts as data.
    bool hasData(unsigned kind, unsigned short number) const { return library(kind)->HasValidData(number, false) != 0; }
    std::vector<unsigned char> entryBytes(unsigned kind, unsigned short number) const
    {
        // The buffer is sized by the library's default data size, the same for every entry number.
        std::vector<unsigned char> out(library(kind)->GetDataSize());
        library(kind)->GetData(number, out.data(), static_cast<std::uint32_t>(out.size()));
        return out;
    }
    std::vector<unsigned char> pluginBlock(unsigned short slot, unsigned short scene) const
    {
        std::vector<unsigned char> out(CPlugin::kBlockSize);
        plugins()->GetData(slot, scene, out.data());
        return out;
    }
    // A plug-in block that no default block equals.
    static std::vector<unsigned char> pattern(unsigned char seed)
    {
        std::vector<unsigned char> out(CPlugin::kBlockSize);
        // Byte i is seed + 7·i modulo 256, e.g. seed 21 gives 21, 28, 35, and so on.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<unsigned char>(seed + i * 7);
        return out;
    }

    // Created when the fixture object is constructed, before SetUp; may be null if creation fails.
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    // Deleted by clear() in TearDown, ahead of the API release.
    std::vector<std::unique_ptr<QObject>> objects;
};
