#include "tools/gallery/consolesession.h"

#include "host/mixcoreloader.h"

ConsoleSession::~ConsoleSession()
{
    m_console.setSink(nullptr);
    if (m_host.memApi()) {
        m_host.closingDown();
        m_host.release();
    }
}

bool ConsoleSession::open(const QString& directory, int timeoutMs)
{
    if (!m_host.create(MixcoreLoader::libraryPath(directory))) {
        m_error = m_host.errorString();
        return false;
    }
    m_console.setSignOfLifeInterval(50);
    // Level meters on, as with the host's own preferences, which have no
    // value for them at first (this store reads 0 for what it never had).
    m_prefs.values.insert(Pref::LevelMeter, 1);
    if (m_host.associate(&m_console, &m_prefs, &m_services, nullptr) != kOk) {
        m_error = QStringLiteral("the memory API refused the host's services");
        return false;
    }
    m_console.setSink([this](const QByteArray& m) { m_host.deliverMIDI(m); });
    IMemAPI* memory = api();
    if (!TestWait::waitUntil([memory] { return memory->MAPI_online() == 3u; }, timeoutMs)) {
        m_error = QStringLiteral("the test console did not come online");
        return false;
    }
    // The editor's initial synchronisation starts on the console's first
    // answer; its replies are in before anyone edits.
    if (!m_console.waitUntilDelivered(timeoutMs)) {
        m_error = QStringLiteral("the test console's first answers did not arrive");
        return false;
    }
    return true;
}
