// The 20 collections of the built-in tables: sizes, the images they collect,
// taking over images from outside, delivery and the factory data.
#include "collectiontest.h"

#include "mixcore/memory/collectiondescparser.h"
#include "mixcore/memory/collections/factoryimages.h"
#include "mixcore/memory/callbackparams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace colltest;

namespace {

// Indices passed to m.collection and m.image. Each value is the collection's position among the 20
// collections, so kEventList is collection 6.
enum Collection : std::uint32_t {
    kSetup = 0,
    kUserDefine = 1,
    kMIDIRemote = 2,
    kFaderMode = 3,
    kProgram = 4,
    kEventList = 6,
};

// Element indices passed to m.element. DCAAssign and DCAAssignCurrent feed the fader-mode image,
// UserDefine the user-define image, and the Remote elements the MIDI remote image. PGMChangeTable
// feeds the program image, the TCEvent pair the event list, and BackupLibraryTitle every image's
// 16-byte title.
constexpr std::uint32_t kSetupDCAAssign = 157;
constexpr std::uint32_t kSetupDCAAssignCurrent = 158;
constexpr std::uint32_t kSetupUserDefine = 166;
constexpr std::uint32_t kSetupRemoteTitle = 180;
constexpr std::uint32_t kSetupRemoteChannelName = 181;
constexpr std::uint32_t kSetupRemoteFormatOn = 182;
constexpr std::uint32_t kSetupPGMChangeTable = 240;
constexpr std::uint32_t kSetupTCEventValid = 244;
constexpr std::uint32_t kSetupTCEvent = 245;
constexpr std::uint32_t kBackupLibraryTitle = 291;
// Packs four characters big-endian, with the first character in the top byte; the fifth array slot
// is the terminator. Example: kText("Set ") puts 'S' in bits 31..24, so a big-endian image shows
// the bytes "Set " in order, as checked in the setup header below.
constexpr std::int32_t kText(const char (&s)[5])
{
    return static_cast<std::int32_t>((std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16)
                                     | (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint8_t(s[3]));
}

TEST(Collections, CurrentImageSizes)
{
    Memory m;
    ASSERT_TRUE(m.ok);
    // Expected data size per collection index. The fader-mode size (60) and program size (4120)
    // are the image lengths used by the tests further down.
    const std::uint32_t sizes[] = {1720, 304, 3736, 60, 4120, 5784, 12320, 56, 84, 56,
                                   84,   32,  32,   32, 32,   32,   88,    108, 40, 84};
    ASSERT_EQ(m.memory->GetCollectionCount(), 20u);
    for (std::uint32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.collection(i)->GetDataSize(), sizes[i]);
        EXPECT_GE(m.collection(i)->GetWorkSize(), sizes[i]);
        // Collection i reports status channel 12 + i. Collection 0 therefore uses channel 12 of
        // the title element, and collection 4 uses channel 16.
        EXPECT_EQ(ColumnRecord::statusChannel(m.collection(i)->GetColumnRecord()), 12 + i);
    }
    // Bank counts are checked only for the first five collections: user-define and MIDI remote
    // have 4 banks, fader mode has 6.
    const std::uint32_t banks[] = {1, 4, 4, 6, 1};
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m.collection(i)->GetNumBanks(), banks[i]);
    // This matches the 16-bit version read from bytes 16..17 of the setup image.
    EXPECT_EQ(m.collection(kSetup)->GetMemVersion(), 2u);
    EXPECT_EQ(gDefaultDataSize[24], 60u); // the unpacked fader-mode image
    // The work areas share area 10 with the elements' pointer tables and fit it.
    EXPECT_EQ(m.memory->GetAreaOverflow(10), 0u);
}

TEST(Collections, DescriptorRowPastTheEndIsRowZero)
{
    const CCollectionDescParser parser(gCollectionDesc);
    EXPECT_EQ(parser.GetNumCollectionDesc(), 20u);
    // Asking for row 20, one past the last row, gives the same pointer as row 0.
    EXPECT_EQ(parser.GetIndCollectionDescPtr(20), parser.GetIndCollectionDescPtr(0));
    // Row 0 starts one element after the start of gCollectionDesc.
    EXPECT_EQ(parser.GetIndCollectionDescPtr(0), gCollectionDesc + 1);
}

// The image places of the user-defined keys and the fader modes are those that
// the console's older layouts are converted into.
TEST(Collections, BankedImagesHoldOneBank)
{
    Memory m;
    CElement* keys = m.element(kSetupUserDefine);
    for (std::uint32_t k = 0; k < 25; ++k) {
        // Each user-define bank holds 25 keys, so bank 3 covers channels 75..99.
        const std::uint32_t c = 75 + k; // bank 3
        keys->SetIndParamCore(c, 0, static_cast<std::int32_t>(k + 1), kPreviewStateCurrent);
        keys->SetIndParamCore(c, 1, static_cast<std::int32_t>(100 + k), kPreviewStateCurrent);
        keys->SetIndParamCore(c, 2, static_cast<std::int32_t>(0x01020300 + k), kPreviewStateCurrent);
        keys->SetIndParamCore(c, 3, -1 - static_cast<std::int32_t>(k), kPreviewStateCurrent);
        keys->SetIndParamCore(c, 4, -70000 - static_cast<std::int32_t>(k), kPreviewStateCurrent);
    }
    const auto udef = m.image(kUserDefine, 3);
    for (std::uint32_t k = 0; k < 25; ++k) {
        // Parameters 0 and 1 are one byte per key, at 20+k and 45+k.
        EXPECT_EQ(udef[20 + k], k + 1);
        EXPECT_EQ(udef[45 + k], 100 + k);
        // Parameter 2 is 32-bit big-endian from offset 72. For key 0 that is bytes 72..75, which
        // sit on a multiple of four.
        EXPECT_EQ(be32(&udef[72 + 4 * k]), 0x01020300 + k);
        // Parameter 3 is a signed byte per key at 172+k, so -1 reads back as 0xFF.
        EXPECT_EQ(static_cast<std::int8_t>(udef[172 + k]), -1 - static_cast<int>(k));
        EXPECT_EQ(static_cast<std::int32_t>(be32(&udef[200 + 4 * k])), -70000 - static_cast<int>(k));
    }
    // Byte 70 lies between the last parameter-1 byte (69) and the first 32-bit value (72).
    EXPECT_EQ(udef[70], 0); // padding before the 32-bit values
    // The last word of the 304-byte image equals mem_CalcCheckSumLong applied to the image at its
    // full length.
    EXPECT_EQ(be32(&udef[300]), mem_CalcCheckSumLong(udef.data(), 304));

    // Fader-mode bank 2 is read from channel 2. Parameters 0..7 are 16-bit at 20+2p, and
    // parameters 8..10 are one byte each at 36..38.
    CElement* modes = m.element(kSetupDCAAssign);
    for (std::uint32_t p = 0; p < 8; ++p)
        modes->SetIndParamCore(2, p, static_cast<std::int32_t>(400 + p), kPreviewStateCurrent);
    for (std::uint32_t p = 8; p < 11; ++p)
        modes->SetIndParamCore(2, p, static_cast<std::int32_t>(p - 7), kPreviewStateCurrent);
    // This is written on channel 0 and shows up at offset 54 of the bank-2 image.
    m.element(kSetupDCAAssignCurrent)->SetIndParamCore(0, 7, 321, kPreviewStateCurrent);
    const auto fad = m.image(kFaderMode, 2);
    for (std::uint32_t p = 0; p < 8; ++p)
        EXPECT_EQ(be16(&fad[20 + 2 * p]), 400 + p);
    EXPECT_EQ(fad[36], 1);
    EXPECT_EQ(fad[37], 2);
    EXPECT_EQ(fad[38], 3);
    EXPECT_EQ(be16(&fad[54]), 321u);
    // The checksum word sits at 56, the last four bytes of the 60-byte image.
    EXPECT_EQ(be32(&fad[56]), mem_CalcCheckSumLong(fad.data(), 60));
}

TEST(Collections, ImagePlacesFollowTheKinds)
{
    Memory m;
    // Header: the title of the status channel, the layout version, attribute and variant.
    for (std::uint32_t p = 0; p < 4; ++p)
        m.element(kBackupLibraryTitle)->SetIndParamCore(12, p, kText("Set "), kPreviewStateCurrent);
    // The loop fills the four title parameters of channel 12, the setup's status channel, so bytes
    // 0..15 read "Set " four times.
    const auto setup = m.image(kSetup);
    EXPECT_EQ(std::string(setup.begin(), setup.begin() + 16), "Set Set Set Set ");
    EXPECT_EQ(be16(&setup[16]), 2u);
    // Byte 19 stays 0 in the unchanged memory.
    EXPECT_EQ(setup[19], 0);

    // Bits eight channels to a byte, least significant bit first; 32-bit
    // values on multiples of four.
    m.element(kSetupTCEventValid)->SetIndParamCore(9, 0, 1, kPreviewStateCurrent);
    m.element(kSetupTCEvent)->SetIndParamCore(1, 0, 0x12345678, kPreviewStateCurrent);
    m.element(kSetupTCEvent)->SetIndParamCore(0, 1, 499, kPreviewStateCurrent);
    const auto events = m.image(kEventList);
    EXPECT_EQ(events[64], 0x00);
    // Channel 9 falls in the second byte of the bit field (9 / 8 = 1) at bit 9 % 8 = 1. That gives
    // byte 65 = 0x02, while byte 64 stays clear.
    EXPECT_EQ(events[65], 0x02);
    EXPECT_EQ(be32(&events[320]), 0x12345678u);
    EXPECT_EQ(be16(&events[8316]), 499u);

    // MIDI remote bank 1: its title, its 28 channel names, its format tables.
    m.element(kSetupRemoteTitle)->SetIndParamCore(1, 0, kText("Rmt1"), kPreviewStateCurrent);
    // With 28 channels per bank, channel 30 is name 2 of bank 1. Names are four bytes each from
    // 36, so this one sits at 36 + 4*2 = 44.
    m.element(kSetupRemoteChannelName)->SetIndParamCore(28 + 2, 0, kText("Nm30"), kPreviewStateCurrent);
    // Channel 55 is local channel 27 of bank 1, a 16-bit entry at 148 + 2*27 = 202.
    m.element(kSetupRemoteFormatOn)->SetIndParamCore(28 + 27, 0, 0x4321, kPreviewStateCurrent);
    const auto remote = m.image(kMIDIRemote, 1);
    EXPECT_EQ(std::string(remote.begin() + 20, remote.begin() + 24), "Rmt1");
    EXPECT_EQ(std::string(remote.begin() + 44, remote.begin() + 48), "Nm30");
    EXPECT_EQ(be16(&remote[148 + 54]), 0x4321u);
}

TEST(Collections, BankOutsideTheCollectionIsRefused)
{
    Memory m;
    // User-define has banks 0..3, so bank 4 is refused and bank 3 is accepted.
    EXPECT_EQ(m.collection(kUserDefine)->CollectParams(0, 4, 0), MemResult::kOutOfRange);
    EXPECT_EQ(m.collection(kUserDefine)->CollectParams(0, 3, 0), MemResult::kOk);
    const auto* work = static_cast<const std::uint8_t*>(m.collection(kUserDefine)->GetWorkArea());
    // An accepted collect leaves a signed image in the work area, with its checksum in the last
    // word.
    EXPECT_EQ(be32(work + 300), mem_CalcCheckSumLong(work, 304));
}

struct Rejected {
    const char* what;
    std::uint32_t collection;
    std::size_t size;        // bytes handed in
    int change;              // 0 none, 1 checksum + 1, 2 version 0, 3 version 3, 4 value out of range
    // The result expected from both CheckSetDataValidity and SetCurrentData.
    std::int32_t result;
};

TEST(Collections, ImagesFromOutsideAreCheckedBeforeAnythingChanges)
{
    // Sizes are judged against 1720: four bytes less gives kWrongDataSize and four bytes more
    // gives kOutOfRange. A version-0 header at the current size also gives kWrongDataSize, and
    // version 3 gives kWrongVersion.
    const Rejected cases[] = {
        {"checksum off by one", kProgram, 4120, 1, MemResult::kInvalidCheckSum},
        {"shorter than the current layout", kSetup, 1716, 0, MemResult::kWrongDataSize},
        {"longer than the current layout", kSetup, 1724, 0, MemResult::kOutOfRange},
        {"shorter than header and checksum", kProgram, 10, 0, MemResult::kWrongDataSize},
        {"no bytes", kProgram, 0, 0, MemResult::kWrongDataSize},
        {"older version in the size of the current one", kSetup, 1720, 2, MemResult::kWrongDataSize},
        {"version above the highest", kSetup, 1720, 3, MemResult::kWrongVersion},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.what);
        Memory m;
        CCollectionBase* col = m.collection(c.collection);
        std::vector<std::uint8_t> image = m.image(c.collection);
        // The element changes after the image was taken. If a rejected image were still applied,
        // m.image would lose the 77 and differ from `before`.
        m.element(kSetupPGMChangeTable)->SetIndParamCore(5, 3, 77, kPreviewStateCurrent);
        // The buffer is at least 24 bytes, so the header write at 16 has room even for sizes 10
        // and 0. Only c.size is handed to the calls.
        image.resize(std::max<std::size_t>(c.size, 24));
        if (c.change == 2 || c.change == 3)
            put16(&image[16], c.change == 2 ? 0 : 3);
        if (c.size >= 24)
            sign(image);
        // The checksum sits in the last whole word, at (size & ~3) - 4; for 4120 that is 4116.
        if (c.change == 1)
            put32(&image[(image.size() & ~std::size_t(3)) - 4], storedSum(image) + 1);
        const std::vector<std::uint8_t> given = image;
        const std::vector<std::uint8_t> before = m.image(c.collection);
        const auto* work = static_cast<const std::uint8_t*>(col->GetWorkArea());
        // This snapshot shows that the validity check leaves the work area alone.
        const std::vector<std::uint8_t> workBefore(work, work + col->GetWorkSize());

        const auto size = static_cast<std::uint32_t>(c.size);
        EXPECT_EQ(col->CheckSetDataValidity(image.data(), size), c.result);
        EXPECT_EQ(std::vector<std::uint8_t>(work, work + col->GetWorkSize()), workBefore);
        EXPECT_EQ(col->SetCurrentData(0, 0, DirtyFlag::kAll, image.data(), size, false), c.result);
        // The caller's buffer must come back byte for byte, whatever the result.
        EXPECT_EQ(image, given);
        EXPECT_EQ(m.image(c.collection), before);
    }
}

// A fader-mode bank saved in the first layout (36 bytes, version 0: the
// eight DCA assignments one byte each, nothing else) is taken in through the
// collection: the assignments land in their bank widened to words, the
// machine, input-channel and stereo-input assignments the old layout lacks
// start at 0, and the other banks stay as they were.
TEST(Collections, AFaderModeBankOfTheFirstLayoutIsTakenIn)
{
    Memory m;
    CElement* modes = m.element(kSetupDCAAssign);
    // Banks 1 and 2 are preset to nonzero values, so the zeros written into bank 2 and the
    // untouched bank 1 both show.
    for (std::uint32_t bank : {1u, 2u})
        for (std::uint32_t p = 0; p < 11; ++p)
            modes->SetIndParamCore(bank, p, p < 8 ? 300 : 1, kPreviewStateCurrent);
    std::vector<std::uint8_t> old(36, 0);
    std::memcpy(old.data(), "Old Fader Mode  ", 16);
    put16(&old[16], 0);
    const std::uint8_t assigns[8] = {1, 2, 3, 4, 5, 6, 7, 200};
    // The eight one-byte assignments go at 20..27. The value 200 checks that they are widened
    // without sign extension.
    std::memcpy(&old[20], assigns, 8);
    sign(old);
    CCollectionBase* col = m.collection(kFaderMode);
    ASSERT_EQ(col->CheckSetDataValidity(old.data(), 36), MemResult::kOk);
    // The second argument selects bank 2; only that bank's channel is replaced.
    ASSERT_EQ(col->SetCurrentData(0, 2, DirtyFlag::kAll, old.data(), 36, false), 0);
    const std::int32_t expected[11] = {1, 2, 3, 4, 5, 6, 7, 200, 0, 0, 0};
    for (std::uint32_t p = 0; p < 11; ++p) {
        EXPECT_EQ(modes->GetIndParamCore(2, p, kPreviewStateCurrent), expected[p]) << "bank 2, parameter " << p;
        EXPECT_EQ(modes->GetIndParamCore(1, p, kPreviewStateCurrent), p < 8 ? 300 : 1) << "bank 1, parameter " << p;
    }
}

TEST(Collections, RangeCheckRefusesAndChangesNothing)
{
    Memory m;
    std::vector<std::uint8_t> image = m.image(kProgram);
    // Entry 0 for channel c lies at 20 + 2c; an expected error confirms the allowed range, 0 to
    // 500.
    put16(&image[20 + 2 * 7], 501); // kPGMChangeTable0 of channel 7: 0 to 500
    sign(image);
    const std::vector<std::uint8_t> given = image;
    EXPECT_EQ(m.collection(kProgram)->CheckSetDataValidity(image.data(), 4120), MemResult::kOutOfRange);
    EXPECT_EQ(image, given);
    // Writing 500 and signing again is accepted, so 500 is the inclusive top of the range.
    put16(&image[20 + 2 * 7], 500);
    sign(image);
    EXPECT_EQ(m.collection(kProgram)->CheckSetDataValidity(image.data(), 4120), MemResult::kOk);
}

TEST(Collections, SetCurrentDataDeliversAndAnnounces)
{
    Memory m;
    CElement* table = m.element(kSetupPGMChangeTable);
    table->SetIndParamAndDirty(3, 2, 77, DirtyFlag::kAll);
    // The image captures 77 at channel 3, parameter 2; the element is then set back to 5.
    const std::vector<std::uint8_t> image = m.image(kProgram);
    table->SetIndParamAndDirty(3, 2, 5, DirtyFlag::kAll);
    Announcements::log().clear();
    m.memory->SetCallbackProc(DirtyFlag::kAll, Announcements::record);
    ASSERT_EQ(m.collection(kProgram)->CheckSetDataValidity(image.data(), 4120), MemResult::kOk);
    // The validity check alone delivers nothing.
    EXPECT_EQ(table->GetIndParam(3, 2), 5);
    EXPECT_EQ(m.collection(kProgram)->SetCurrentData(0, 0, DirtyFlag::kAll, image.data(), 4120, false), 0);
    EXPECT_EQ(table->GetIndParam(3, 2), 77);
    EXPECT_FALSE(m.memory->GetRecalling());
    ASSERT_EQ(Announcements::count(CallbackKind::kCollectionData), 1u);
    const CallbackParams& p = Announcements::log().back();
    EXPECT_EQ(p.kind, CallbackKind::kCollectionData);
    EXPECT_EQ(p.memory, m.memory.get());
    EXPECT_EQ(p.data[0], std::uint32_t(kProgram));
    // The first data word is the collection index; the next two are fixed at 0xFFFF and 0 for this
    // call.
    EXPECT_EQ(p.data[1], 0xFFFFu);
    EXPECT_EQ(p.data[2], 0u);
}

TEST(Collections, DeliveringTheCurrentImageWritesNothing)
{
    Memory m;
    CCollectionBase* col = m.collection(kProgram);
    std::vector<std::uint8_t> image = m.image(kProgram);
    Announcements::log().clear();
    m.memory->SetCallbackProc(DirtyFlag::kAll, Announcements::record);
    // Delivering values equal to the current ones raises no kValue announcement.
    EXPECT_EQ(col->DeliverParamsWithEnableCore(0, DirtyFlag::kAll, true, image.data()), 0);
    EXPECT_EQ(Announcements::count(CallbackKind::kValue), 0u);
    // Parameter p for channel c sits at 20 + 2*(128p + c). Parameter 4 of channel 9 is therefore
    // at 20 + 2*521 = 1062.
    put16(&image[20 + 2 * (128 * 4 + 9)], 42); // kPGMChangeTable4 of channel 9
    EXPECT_EQ(col->DeliverParamsWithEnableCore(0, DirtyFlag::kAll, true, image.data()), 0);
    EXPECT_EQ(Announcements::count(CallbackKind::kValue), 1u);
    EXPECT_EQ(m.element(kSetupPGMChangeTable)->GetIndParam(9, 4), 42);
}

TEST(Collections, DeliveryWithoutEnableMarksTheDeliveredEntriesOnly)
{
    Memory m;
    for (std::uint32_t e : {kSetupPGMChangeTable, kBackupLibraryTitle, kBackupLibraryVersion})
        m.element(e)->ResetAllParamDirty(DirtyFlag::kAll);
    EXPECT_EQ(m.collection(kProgram)->DeliverParamsWithEnableCore(0, DirtyFlag::kAll, false, nullptr), 0);
    CElement* table = m.element(kSetupPGMChangeTable);
    // Every entry from (0,0) to (127,15) of the table is marked.
    EXPECT_TRUE(table->GetIndParamDirty(0, 0, DirtyFlag::kAll, false));
    EXPECT_TRUE(table->GetIndParamDirty(127, 15, DirtyFlag::kAll, false));
    // Only the program collection's own title channel (16 = 12 + 4) is marked. The setup's channel
    // 12 and the version element stay clear.
    EXPECT_TRUE(m.element(kBackupLibraryTitle)->GetIndParamDirty(16, 3, DirtyFlag::kAll, false));
    EXPECT_FALSE(m.element(kBackupLibraryTitle)->GetIndParamDirty(12, 3, DirtyFlag::kAll, false));
    EXPECT_FALSE(m.element(kBackupLibraryVersion)->GetIndParamDirty(16, 0, DirtyFlag::kAll, false));
}

TEST(Collections, ShortBufferIsNotDelivered)
{
    Memory m;
    std::vector<std::uint8_t> image = m.image(kProgram);
    put16(&image[20], 33);
    // 4000 bytes is less than the 4120-byte image, so nothing is delivered and the entry keeps its
    // 0.
    EXPECT_EQ(m.collection(kProgram)->DeliverParamsFromImage(0, 0, DirtyFlag::kAll, image.data(), 4000, false),
              MemResult::kWrongDataSize);
    EXPECT_EQ(m.element(kSetupPGMChangeTable)->GetIndParam(0, 0), 0);
    EXPECT_EQ(m.collection(kProgram)->DeliverParamsFromImage(0, 0, DirtyFlag::kAll, image.data(), 4120, false), 0);
    EXPECT_EQ(m.element(kSetupPGMChangeTable)->GetIndParam(0, 0), 33);
    // The recalling flag is clear again once a delivery finishes.
    EXPECT_FALSE(m.memory->GetRecalling());
}

TEST(Collections, FactoryDataCoversEveryBankOfTheImage)
{
    Memory m;
    for (std::uint32_t i = 6; i < 20; ++i)
        EXPECT_EQ(m.collection(i)->DeliverFactoryData(0), MemResult::kNotAvailable) << i;
    m.element(kSetupPGMChangeTable)->SetIndParamCore(0, 0, 9, kPreviewStateCurrent);
    m.element(kSetupRemoteChannelName)->SetIndParamCore(100, 0, kText("ABCD"), kPreviewStateCurrent);
    m.element(kSetupUserDefine)->SetIndParamCore(3, 0, 5, kPreviewStateCurrent);
    m.element(kSetupUserDefine)->SetIndParamCore(30, 0, 5, kPreviewStateCurrent);
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(m.collection(i)->DeliverFactoryData(0), 0) << i;
    EXPECT_EQ(m.element(kSetupPGMChangeTable)->GetIndParam(0, 0), 0);
    // Channel 100 lies in MIDI remote bank 3 (100 / 28), yet it is reset to the factory blanks.
    EXPECT_EQ(m.element(kSetupRemoteChannelName)->GetIndParam(100, 0), kText("    "));
    // The user-defined key image holds the first bank.
    EXPECT_EQ(m.element(kSetupUserDefine)->GetIndParam(3, 0), 0);
    // Channel 30 is in user-define bank 1 (25 keys per bank), outside the factory image, so it
    // keeps its 5.
    EXPECT_EQ(m.element(kSetupUserDefine)->GetIndParam(30, 0), 5);
}

} // namespace
