#pragma once
// TConverterPatch: what the phantom-power button and the converter gain dial
// share. It follows a channel's patch and the converter units' port and host
// assignments, and finds the converter parameter that the patch reaches for
// the control's extra information (an element/parameter name).

#include "parambind/imemapi.h"

#include <QPointer>
#include <QString>

class CSimpleNotifier;
class QDataStream;
class QObject;
class TMemProxyBasic;

class TConverterPatch {
public:
    // The two insert-patch elements, whose patch follower watches both
    // insert ranges.
    static constexpr int kInsertInElement = 126;
    static constexpr int kInsertOutElement = 133;

    TConverterPatch();

    QString xtraInfo() const { return m_xtraInfo; }
    void setXtraInfo(const QString& text) { m_xtraInfo = text; }
    // The element and parameter numbers of the extra information; -1 until
    // the memory API translated it (tried again at every request).
    short baseElement(IMemAPI* api);
    short baseIndex(IMemAPI* api);
    void parseXtraInfo(IMemAPI* api);

    // Creates the followers once (their changes call the owner's
    // handle_patchInChange(int)), then finds the converter parameter of the
    // current patch and registers the proxy for it.
    void bind(IMemAPI& api, QObject* owner, TMemProxyBasic* proxy, short element, short channel);
    // Unregisters the proxy from the converter parameter.
    void unbind(IMemAPI* api, TMemProxyBasic* proxy);

    bool hasFollower() const { return !m_patchFollower.isNull(); }
    // The patch source the follower reads; 0 without a follower.
    int patchSource() const;
    bool isPatched() const { return !m_notPatched; }
    const IMemAPI::TSingleBaseAddress& converter() const { return m_converter; }
    // The converter parameter's stored value; 0 while nothing is patched.
    int value(IMemAPI& api) const;
    // Copies the value as a record of the converter parameter to the stream.
    void writeCopy(QDataStream& stream, int value) const;

private:
    QString m_xtraInfo;
    short m_baseElement = -1;
    short m_baseIndex = -1;
    IMemAPI::TSingleBaseAddress m_converter;
    bool m_notPatched = true;
    QPointer<CSimpleNotifier> m_patchFollower;
};
