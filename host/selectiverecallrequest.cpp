/*
 * Runs the selective recall without ever showing the dialog: EX_execute reads the set's address,
 * the direction and the entry names from dynamic properties through selection, upload and entries,
 * then passes a copy to the starter. The save, load and post-initialize hooks do nothing, and
 * EX_module offers no module.
 */
#include "host/selectiverecallrequest.h"

#include <QMetaType>
#include <QVariant>

SelectiveRecallRequest::SelectiveRecallRequest(Starter starter, QWidget* parent)
    : QDialog(parent)
    , m_starter(std::move(starter))
{
    setObjectName(QStringLiteral("selectiveRecallRequest"));
}

SelectiveRecallRequest::~SelectiveRecallRequest() = default;

HResult SelectiveRecallRequest::ppd_save(QVariant*)
{
    return kOk;
}

HResult SelectiveRecallRequest::ppd_load(const QVariant*)
{
    return kOk;
}

HResult SelectiveRecallRequest::EX_postInitialize(IMemAPI*)
{
    return kOk;
}

HResult SelectiveRecallRequest::EX_module(IGenericEditorPluginInterface** out)
{
    if (out)
        *out = nullptr;
    return kNotImplemented;
}

std::optional<RecallSelection> SelectiveRecallRequest::selection() const
{
    const QVariant value = property(kSelectionProperty);
    // Only a pointer-sized number can hold the set's address: a 32-bit one
    // would point elsewhere on a 64-bit machine.
    const int type = value.metaType().id();
    const bool integer = type == QMetaType::ULongLong || type == QMetaType::LongLong || type == QMetaType::ULong
                         || type == QMetaType::Long;
    // This also refuses a missing property, whose invalid meta type is none of the four integer
    // kinds.
    if (!integer || value.metaType().sizeOf() != int(sizeof(void*)))
        return std::nullopt;
    const auto address = value.value<quintptr>();
    if (address == 0)
        return std::nullopt;
    // Returning by value copies the set, so the caller still has it after the memory API deletes
    // the original.
    return *reinterpret_cast<const RecallSelection*>(address);
}

std::optional<bool> SelectiveRecallRequest::upload() const
{
    bool ok = false;
    const int value = property(kUploadProperty).toInt(&ok);
    // toInt also accepts text such as "1"; a value other than 0 or 1, such as 2, names no
    // direction.
    if (!ok || (value != 0 && value != 1))
        return std::nullopt;
    return value == 1;
}

QStringList SelectiveRecallRequest::entries(const RecallSelection& set) const
{
    const QVariant value = property(kEntriesProperty);
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        const QStringList names = value.toStringList();
        if (namesFit(set, names))
            return names;
    }
    return describeSelection(set);
}

HResult SelectiveRecallRequest::EX_execute()
{
    // This is scheduled first so the window goes away even on the early kFailure and kOk returns
    // below.
    deleteLater();
    const std::optional<RecallSelection> set = selection();
    const std::optional<bool> up = upload();
    if (!set || !up)
        return kFailure;
    bool any = false;
    // A set where no bit array has a set bit, or an empty set, succeeds without calling the
    // starter.
    for (const QBitArray& bits : *set)
        any = any || bits.count(true) > 0;
    if (!any)
        return kOk;
    return m_starter && m_starter(*set, *up, entries(*set)) ? kOk : kFailure;
}
