// The frame check of incoming messages.
#include "hexbytes.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/coding/msgio.h"

#include <gtest/gtest.h>

using namespace NS_SyncUtil;

TEST(MessageView, FrameChecks)
{
    // The byte after 7D holds the class in its high nibble and the device in its low one: 35 is
    // class 3 on device 5, and 11 is a different device for a reader of device 0. Class-0 frames
    // carry neither 0B nor a type, so type reads 0 and the body begins right after 2A.
    const struct {
        const char* bytes;
        bool afterF0;
        int device;
        std::int32_t result;
        int msgClass;
        int type;
        int bodySize;
    } cases[] = {
        {"F0 7D 10 2A 0B 7F F7", false, 0, kLinkOk, 1, 0x7F, 0},
        {"7D 10 2A 0B 7F F7", true, 0, kLinkOk, 1, 0x7F, 0},
        {"F0 7D 35 2A 0B 21 7F 00 00 00 00 F7", false, 5, kLinkOk, 3, 0x21, 5},
        {"F0 7D 20 2A 0B 4D 00 07 F7", false, 0, kLinkOk, 2, 0x4D, 2},
        {"F0 7D 00 2A 00 0A 0B 4D F7", false, 0, kLinkOk, 0, 0, 4},
        {"F0 7D 11 2A 0B 7F F7", false, kAnyDevice, kLinkOk, 1, 0x7F, 0},
        {"7D 10 2A 0B 7F F7", false, 0, kLinkNotSysEx},
        {"F0 7D 10 2A 0B 7F", false, 0, kLinkNotSysEx},
        {"F0 7D 10 F7", false, 0, kLinkNotSysEx},
        {"F0 7D 10 2A 0B F7", false, 0, kLinkNotSysEx},
        {"", false, 0, kLinkNotSysEx},
        {"F0 7D 10 2A 0B 01 80 F7", false, 0, kLinkBadDataByte},
        {"F0 7D 10 2A 0B 01 F7 F7", false, 0, kLinkBadDataByte},
        {"F0 43 10 2A 0B 7F F7", false, 0, kLinkForeign},
        {"F0 7D 10 2B 0B 7F F7", false, 0, kLinkForeign},
        {"F0 7D 10 2A 0C 7F F7", false, 0, kLinkForeign},
        {"F0 7D 11 2A 0B 7F F7", false, 0, kLinkOtherDevice},
        {"F0 7D 40 2A 0B 7F F7", false, 0, kLinkWrongClass},
    };
    // Each case gives the input, whether its F0 was already taken, the device accepted and the
    // result. Class, type and body size are checked only for accepted frames.
    for (const auto& c : cases) {
        const QByteArray bytes = hex(c.bytes);
        TMessageView v;
        EXPECT_EQ(parseMessage(asBytes(bytes), c.afterF0, c.device, v), c.result) << c.bytes;
        if (c.result == kLinkOk) {
            EXPECT_EQ(v.msgClass, c.msgClass) << c.bytes;
            EXPECT_EQ(v.type, c.type) << c.bytes;
            EXPECT_EQ(static_cast<int>(v.body.size()), c.bodySize) << c.bytes;
        }
    }
}

// A sign of life is type 7F with an empty body, and the same type with one body byte is not one.
TEST(MessageView, SignOfLife)
{
    QByteArray out;
    ASSERT_EQ(encodeSignOfLife(out, 3), kLinkOk);
    EXPECT_EQ(toHex(out), "F0 7D 13 2A 0B 7F F7");
    TMessageView v;
    ASSERT_EQ(parseMessage(out, 3, v), kLinkOk);
    EXPECT_TRUE(isSignOfLife(v));

    const QByteArray notEmpty = hex("F0 7D 13 2A 0B 7F 00 F7");
    ASSERT_EQ(parseMessage(notEmpty, 3, v), kLinkOk);
    EXPECT_FALSE(isSignOfLife(v));

    // Device 8 lies past 0 to 7, so the builder refuses and leaves out empty.
    EXPECT_EQ(encodeSignOfLife(out, 8), kLinkRefused);
    EXPECT_TRUE(out.isEmpty());
}
