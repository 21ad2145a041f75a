#pragma once
// The plug-in manner of the host: 16-byte interface identifiers, reference
// counted interfaces and 32-bit result codes. Result codes never become
// exceptions across these interfaces.

#include <QUuid>
#include <cstdint>
#include <cstring>

using HResult = std::int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kNotImplemented = HResult(0x80000001u);
inline constexpr HResult kInvalidArg = HResult(0x80000003u);
inline constexpr HResult kNoInterface = HResult(0x80000004u);
inline constexpr HResult kNullPointer = HResult(0x80000005u);
inline constexpr HResult kCancelled = HResult(0x80000007u);
inline constexpr HResult kFailure = HResult(0x80000008u);
// The console did not answer in time.
inline constexpr HResult kNoReply = 1460;
// The user closed the progress display early.
inline constexpr HResult kUserCancelled = 1223;

// Writes a result code to an optional out pointer.
inline void setResult(long* result, HResult code)
{
    if (result)
        *result = code;
}

// A 16-byte identifier, compared bytewise.
struct CFUUIDBytes {
    std::uint8_t bytes[16];

    static CFUUIDBytes fromUuid(const QUuid& uuid)
    {
        CFUUIDBytes b;
        const QByteArray raw = uuid.toRfc4122();
        std::memcpy(b.bytes, raw.constData(), 16);
        return b;
    }
    QUuid toUuid() const
    {
        return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    }
    friend bool operator==(const CFUUIDBytes& a, const CFUUIDBytes& b)
    {
        return std::memcmp(a.bytes, b.bytes, 16) == 0;
    }
};

// 00000000-0000-0000-C000-000000000046
inline const QUuid IID_IUnknown {0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

class IUnknown {
public:
    virtual HResult QueryInterface(CFUUIDBytes iid, void** out) = 0;
    virtual long AddRef() = 0;
    virtual long Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
