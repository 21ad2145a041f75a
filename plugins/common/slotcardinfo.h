#pragma once
// The slot-card catalogue: which card model a card identifier stands for.
// The console reports the identifier of the card in each of its four slots;
// a window shows the model's name. Identifiers outside the catalogue (no
// card, or one the editor does not know) give the record "----".
//
// The catalogue is built on first use and lives until the process ends; the
// records it answers stay valid that long. Any thread once built; the first
// call is made on the GUI thread.

#include <QString>

#include <cstdint>

namespace NSSlotCardInfo {

// One card model: its name as the user reads it and two catalogue flags
// (kept as the console's data gives them; no window consults them).
class CCardInfo {
public:
    CCardInfo(const QString& name, bool hasSrc, bool hasDoubleChannel);
    virtual ~CCardInfo();
    CCardInfo(const CCardInfo&) = default;
    CCardInfo& operator=(const CCardInfo&) = default;

    QString name() const { return m_name; }
    bool hasSrc() const { return m_hasSrc != 0; }
    bool hasDoubleChannel() const { return m_hasDoubleChannel != 0; }

private:
    QString m_name;
    std::int32_t m_hasSrc;
    std::int32_t m_hasDoubleChannel;
};

// The record of the identifier, or the record "----" (both flags off) for
// any identifier outside the catalogue.
const CCardInfo& cardInfo(int cardId);

} // namespace NSSlotCardInfo
