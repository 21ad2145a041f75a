// Pointing the scene images at a stored scene of the scene library.
#include "relatedfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace reltest;

namespace {

// Scene data starts this many bytes into a library entry, as the address check in the second test
// expects.
constexpr std::uint32_t kEntryHeader = 20; // title 16, version 2, attribute 1, extra 1

// The bytes of scene library entry 3, handed out by the hook below.
std::vector<std::uint8_t>& storedScene3()
{
    static std::vector<std::uint8_t> entry;
    return entry;
}

RelatedServices sceneLibraryWithScene3()
{
    RelatedServices s{};
    // Only kind 0, entry 3 resolves, to the start of the buffer. Any other entry leaves the
    // address null and answers kOutOfRange.
    s.libraryEntryAddress = [](CElement**, std::uint32_t kind, std::uint16_t entry,
                               std::uint8_t** address) -> std::int32_t {
        *address = nullptr;
        if (kind != 0 || entry != 3)
            return MemResult::kOutOfRange;
        *address = storedScene3().data();
        return MemResult::kOk;
    };
    return s;
}

TEST(SceneRedirect, WithoutAStoredSceneTheLibraryCodeIsAnsweredAndNothingMoves)
{
    Memory m(relatedOnlyTables());
    ASSERT_TRUE(m.ok());
    void* live = m.e(0)->GetSceneAlternativeAddress();
    // The scene library has no scene 501.
    EXPECT_EQ(m.e(0)->SetSceneAlternativeAddressForScene(501), MemResult::kOutOfRange);
    EXPECT_EQ(m.e(0)->GetSceneAlternativeAddress(), live);

    ServicesScope scope(sceneLibraryWithScene3());
    // The buffer holds the header plus all of area 0, so every scene parameter has bytes to land
    // in.
    storedScene3().assign(kEntryHeader + MemoryLayout::area(0).size, 0);
    EXPECT_EQ(m.e(0)->SetSceneAlternativeAddressForScene(7), MemResult::kOutOfRange);
    EXPECT_EQ(m.e(0)->SetPreviewAlternativeAddressForScene(70000), MemResult::kOutOfRange);
    EXPECT_EQ(m.e(0)->GetSceneAlternativeAddress(), live);
    // Failed redirects leave element 40 on the edit buffer.
    EXPECT_TRUE(m.e(40)->IsEditBuffer(kPreviewStateCurrent));
}

TEST(SceneRedirect, WritesGoIntoTheStoredSceneAndMarkNothing)
{
    ServicesScope scope(sceneLibraryWithScene3());
    storedScene3().assign(kEntryHeader + MemoryLayout::area(0).size, 0);
    Memory m(relatedOnlyTables());
    ASSERT_TRUE(m.ok());
    m.clearDirty();
    CElement* att = m.e(40); // kInputAttenuator, kAtt: a signed 16-bit word
    void* live = att->GetSceneAlternativeAddress();

    ASSERT_EQ(att->SetSceneAlternativeAddressForScene(3), MemResult::kOk);
    EXPECT_EQ(att->GetSceneAlternativeAddress(), storedScene3().data() + kEntryHeader);
    EXPECT_FALSE(att->IsEditBuffer(kPreviewStateCurrent));
    // After the redirect, the write lands in the stored scene. The value 30 is stored high byte
    // first (0x00, 0x1E). No dirty bit is set, and element 302's edit flag stays 0.
    EXPECT_EQ(att->SetIndParamAndDirty(2, 1, 30, 0x1FFF), MemResult::kOk);

    std::uint32_t offset = 0, size = 0, bit = 0;
    ASSERT_EQ(att->GetIndSceneParamAddressOffset(2, 1, &offset, &size, &bit), 0);
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(storedScene3()[kEntryHeader + offset], 0x00);
    EXPECT_EQ(storedScene3()[kEntryHeader + offset + 1], 0x1E);
    EXPECT_FALSE(m.dirty(40, 2, 1, 0x1FFF));
    EXPECT_EQ(m.get(302, 0, 2), 0) << "the scene's edit flag stays down";

    // Setting the live address back shows that the live scene still holds 0.
    att->SetSceneAlternativeAddress(live);
    EXPECT_EQ(m.get(40, 2, 1), 0) << "the live scene is untouched";

    // The preview image can be pointed at the same stored scene, and its address is the same
    // header offset.
    ASSERT_EQ(att->SetPreviewAlternativeAddressForScene(3), MemResult::kOk);
    EXPECT_EQ(att->GetPreviewAlternativeAddress(), storedScene3().data() + kEntryHeader);
}

} // namespace
