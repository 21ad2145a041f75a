/*
 * Maps card identifiers to CCardInfo records. On the first call, a fixed table of rows becomes a
 * function-local static map, and cardInfo looks identifiers up in it. Every miss is answered with
 * one shared static placeholder record, so each reference handed out points into a static and
 * stays valid until the process ends.
 */
#include "plugins/common/slotcardinfo.h"

#include <map>

namespace NSSlotCardInfo {

namespace {

struct TCardRow {
    int id;
    const char* name;
    bool hasSrc;
    bool hasDoubleChannel;
};

// The card models by identifier.
constexpr TCardRow kCards[] = {
    {1, "ZK8-TD", false, false},    {2, "ZK8-AE", false, false},     {3, "ZK4-DA", false, false},
    {4, "ZK8-AD", false, false},    {5, "ZK8-AT", false, false},     {6, "ZK4-AD", false, false},
    {7, "QF8AD", false, false},     {8, "QF8DA", false, false},      {9, "ZR56K", false, false},
    {10, "ZK8-AD96", false, false}, {11, "ZK8-DA96", false, false},  {12, "ZK8-AE96S", true, true},
    {13, "ZK8-AE96", false, true},  {14, "ZK16-AT", false, false},   {15, "ZK8-NETL", false, false},
    {16, "ZK16-TD", false, false},  {17, "ZK16-AE", false, false},   {18, "ZK16-NETL", false, true},
    {19, "ZK16-C", false, false},   {20, "ZR96K", false, false},
};

const std::map<int, CCardInfo>& catalogue()
{
    // A function-local static is initialised once, thread-safely under C++11 and later, so
    // concurrent first calls build one map.
    static const std::map<int, CCardInfo> cards = [] {
        std::map<int, CCardInfo> built;
        for (const TCardRow& row : kCards)
            built.emplace(row.id, CCardInfo(QString::fromLatin1(row.name), row.hasSrc, row.hasDoubleChannel));
        return built;
    }();
    return cards;
}

} // namespace

CCardInfo::CCardInfo(const QString& name, bool hasSrc, bool hasDoubleChannel)
    : m_name(name)
    , m_hasSrc(hasSrc ? 1 : 0)
    , m_hasDoubleChannel(hasDoubleChannel ? 1 : 0)
{
}

CCardInfo::~CCardInfo() = default;

const CCardInfo& cardInfo(int cardId)
{
    // Every miss gets this same object; for example, identifier 0 or 21 gives the name "----" with
    // both flags off.
    static const CCardInfo unknown(QStringLiteral("----"), false, false);
    const std::map<int, CCardInfo>& cards = catalogue();
    const auto found = cards.find(cardId);
    // The answer is a reference into the map or the static, never a copy.
    return found != cards.end() ? found->second : unknown;
}

} // namespace NSSlotCardInfo
