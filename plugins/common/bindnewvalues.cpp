#include "plugins/common/bindnewvalues.h"

#include "parambind/imemapi.h"
#include "parambind/tmemproxy.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace NS_Binding {

namespace {

bool unbound(QObject* object)
{
    auto* value = dynamic_cast<TMemProxy*>(object);
    return value && !value->memAPI();
}

} // namespace

int bindNewValues(const IMemAPI& api, QObject* root, int position)
{
    if (!root)
        return 0;
    // Parents come before their children; binding one binds its children too,
    // so each is looked at again just before its turn.
    QList<QPointer<QObject>> candidates {root};
    for (QObject* child : root->findChildren<QObject*>())
        candidates.append(child);
    int bound = 0;
    for (const QPointer<QObject>& candidate : std::as_const(candidates)) {
        if (!candidate || !unbound(candidate))
            continue;
        api.MAPI_assignServer(candidate, position);
        ++bound;
    }
    return bound;
}

} // namespace NS_Binding
