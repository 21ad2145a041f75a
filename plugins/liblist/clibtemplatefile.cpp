#include "plugins/liblist/clibtemplatefile.h"

#include "mixcore/libaccess/ilibaccessor.h"
#include "mixcore/library/consolefile.h"
#include "mixcore/library/filedentries.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/smtcoder.h"
#include "mixwidgets/list/clistwidge.h"
#include "parambind/imemapixtnd.h"
#include "platform/deskutil/nsutilities.h"
#include "plugins/liblist/clibtemplatelistitem.h"

#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QLabel>
#include <QPair>
#include <QSet>

#include <array>
#include <cstring>

namespace {

constexpr int kSceneKind = 0;
constexpr int kKinds = 12;
// The host's preference that keeps the folder of library files (a text).
constexpr int kConsoleFileFolder = 1025;

// The kind names of the document kind texts, by library kind.
constexpr std::array<const char*, kKinds> kKindNames = {
    "Scene", "Input Patch", "Output Patch", "Input Channel", "Output Channel", "Input EQ",
    "Output EQ", "Gate", "COMP", "GEQ", "Effect", "HA"};

// The plug-in data of card slots 1 to 4 travels in records of its own kind.
constexpr int kPluginSlots = 4;
unsigned char pluginCategory(int slot) { return static_cast<unsigned char>(SmtCategory::kPluginSlot1 + slot); }
int pluginSlotOf(unsigned category)
{
    const int slot = int(category) - SmtCategory::kPluginSlot1;
    return slot >= 0 && slot < kPluginSlots ? slot : -1;
}

// What a record of a file adds at most beyond its data (its entry in the
// table and its header), and what the file adds beyond its records.
constexpr qint64 kRecordOverhead = 64;
constexpr qint64 kFileOverhead = 4096;

IMemAPIxtnd* extended(IMemAPI* memApi)
{
    return memApi ? memApi->MAPI_xtndInterface(nullptr) : nullptr;
}

} // namespace

struct CLibTemplateFile::Record {
    unsigned short category;
    short index;
    CBaseListItem* row;
    QByteArray data;
};

CLibTemplateFile::CLibTemplateFile()
    : m_fileKind(DSL_registerExtension(extension(), typeText()))
{
}

CLibTemplateFile::~CLibTemplateFile() = default;

// ---------------------------------------------------------------- set-up

void CLibTemplateFile::setMemApi(IMemAPI* memApi)
{
    m_memApi = extended(memApi) ? memApi : nullptr;
}

void CLibTemplateFile::setListWidge(CListWidge* list)
{
    m_list = list;
    if (list)
        list->recallEnabled = 0;
}

void CLibTemplateFile::setFileNameDisp(QLabel* label)
{
    m_label = label;
    setFileName();
}

void CLibTemplateFile::getValues(int kind)
{
    m_kind = kind;
    if (m_list) {
        m_list->clear();
        m_list->setContentType(kind);
        CLibTemplateListItem scratch(0, nullptr, m_memApi, false);
        scratch.setSide(CBaseListItem::kFileSide);
        scratch.setKind(kind);
        const int highest = scratch.getMaxNo(0);
        // Read-only entries never appear in a file: the rows are the entries
        // a console file carries, and a record of any other entry has no
        // place in the file (checkRecords).
        const FiledEntries filed = filedEntries(kind, scratch.getMinNo(0), highest, scratch.getMaxReadOnly(0));
        // Each row is given this document before anything can change it.
        for (int n = filed.last; n >= filed.first && highest > 0; --n)
            CLibTemplateListItem::create(n, *m_list, m_memApi, CBaseListItem::kFileSide, kind)->setDocument(this);
    }
    if (IMemAPIxtnd* xtnd = extended(m_memApi)) {
        const QString name = xtnd->MAPI_libFileName(kind, nullptr);
        if (!name.isEmpty()) {
            m_documentName = name;
            m_documentSaved = true;
            m_documentKindOfName = m_fileKind;
            setFileName();
        }
        // Changes made while an earlier page of the library was open are
        // still unsaved.
        m_documentDirty = m_dirtyMark = xtnd->MAPI_libFileDirty(kind, nullptr);
    }
}

// ---------------------------------------------------------------- commands

template <class Command>
HResult CLibTemplateFile::inFolder(Command command)
{
    IPrefsQuery* prefs = m_memApi ? m_memApi->MAPI_prefs() : nullptr;
    if (prefs) {
        // A folder is a text; a store without it answers something else.
        const QVariant folder = prefs->PQ_value(kConsoleFileFolder);
        if (folder.typeId() == QMetaType::QString && !folder.toString().isEmpty())
            DSL_setWorkingDirectry(folder.toString());
    }
    m_failureShown = false;
    const HResult result = command();
    // Written back also after a failure or a cancel.
    if (prefs)
        prefs->PQ_setValue(kConsoleFileFolder, DSL_getWorkingDirectry());
    afterCommand(result == kOk);
    return result;
}

void CLibTemplateFile::afterCommand(bool done)
{
    if (done) {
        // The framework sets its flag by itself where the user discarded
        // the changes: the memory API learns it too.
        DSL_setDocumentDirty(DSL_documentDirty());
    } else {
        // A command that did not go through leaves the file as marked; a
        // discard answered on its way counts for nothing (a save made on its
        // way has marked the file saved already).
        m_documentDirty = m_dirtyMark;
    }
    setFileName();
}

bool CLibTemplateFile::doLoad()
{
    if (inFolder([this] { return DSL_load(m_list, m_fileKind); }) != kOk)
        return false;
    if (m_list) {
        m_list->goClearAllUndo(true);
        m_list->slotSelectionChanged();
    }
    return true;
}

bool CLibTemplateFile::doSave()
{
    return inFolder([this] { return DSL_save(m_list, m_fileKind); }) == kOk;
}

bool CLibTemplateFile::doSaveAs()
{
    return inFolder([this] { return DSL_saveAs(m_list, m_fileKind); }) == kOk;
}

bool CLibTemplateFile::doClose(bool clear)
{
    if (!m_memApi || m_memApi->MAPI_ignoreIntermediateChanges() != kOk) {
        const HResult answer = DSL_discardCurrentDocument(m_list, m_fileKind);
        // A cancel, and a save that failed, keep the file.
        afterCommand(answer == kOk);
        if (answer != kOk)
            return false;
    }
    if (clear) {
        DSL_eraseCurrentDocument(0);
        m_documentName.clear();
        m_documentName2.clear();
        m_documentSaved = false;
        m_documentKindOfName = -1;
        setFileName();
        if (m_list) {
            m_list->ClearAll();
            m_list->goClearAllUndo(true);
            m_list->slotSelectionChanged();
        }
    }
    return true;
}

bool CLibTemplateFile::AnyValid() const
{
    for (CBaseListItem* row : fileRows())
        if (row->isValid())
            return true;
    return false;
}

void CLibTemplateFile::updateStatus()
{
    DSL_setDocumentDirty(true);
}

// ---------------------------------------------------------------- texts

QString CLibTemplateFile::fileNameText(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("NO FILE");
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? path : path.mid(slash + 1);
}

QString CLibTemplateFile::documentKindText(int kind)
{
    const char* name = kind >= 0 && kind < kKinds ? kKindNames[std::size_t(kind)] : "???";
    return QLatin1String(name) + QStringLiteral(" Library");
}

unsigned char CLibTemplateFile::categoryOf(int kind)
{
    if (kind < 0 || kind >= kKinds)
        return 0;
    const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(kind));
    return row ? static_cast<unsigned char>(row->recordKind) : 0;
}

void CLibTemplateFile::setFileName()
{
    if (m_label)
        m_label->setText(fileNameText(m_documentName));
}

void CLibTemplateFile::critical(const QString& text)
{
    m_failureShown = true;
    const CListUserDialogs dialogs = m_list ? m_list->userDialogs() : CListUserDialogs::defaults();
    if (dialogs.critical)
        dialogs.critical(m_list, QStringLiteral("Error"), text);
}

QList<CBaseListItem*> CLibTemplateFile::fileRows() const
{
    QList<CBaseListItem*> rows;
    if (m_list)
        for (CListWidgeItem* row : m_list->rows(true))
            if (auto* item = dynamic_cast<CBaseListItem*>(row))
                rows << item;
    return rows;
}

unsigned long CLibTemplateFile::entrySize() const
{
    CLibTemplateListItem scratch(0, nullptr, m_memApi, false);
    scratch.setSide(CBaseListItem::kFileSide);
    scratch.setKind(m_kind);
    return scratch.getMaxNo(0) > 0 ? scratch.libData().dataSize : 0;
}

ConsoleFileKind CLibTemplateFile::fileKind() const
{
    // The page's own category; the scene page's files also carry the card
    // slots' records.
    ConsoleFileKind kinds {{}, differentKindsText()};
    if (const unsigned char category = categoryOf(m_kind))
        kinds.categories.push_back(category);
    for (int slot = 0; m_kind == kSceneKind && slot < kPluginSlots; ++slot)
        kinds.categories.push_back(pluginCategory(slot));
    return kinds;
}

qint64 CLibTemplateFile::largestFile() const
{
    const qint64 rows = fileRows().size();
    qint64 perRow = qint64(entrySize()) + kRecordOverhead;
    if (m_kind == kSceneKind)
        perRow += kPluginSlots * (qint64(ILibAccessor::kPluginSize) + kRecordOverhead);
    return kFileOverhead + rows * perRow;
}

// ---------------------------------------------------------------- framework

QString CLibTemplateFile::DSL_moduleName() const
{
    return QStringLiteral("Scene Memory");
}

void CLibTemplateFile::DSL_newSession() {}

const char* CLibTemplateFile::DSL_hostAppName() const
{
    return "RX8CV2 Editor";
}

QString CLibTemplateFile::DSL_documentKind(int) const
{
    return documentKindText(m_kind);
}

void CLibTemplateFile::DSL_setDocumentDirty(bool dirty)
{
    if (IMemAPIxtnd* xtnd = extended(m_memApi))
        xtnd->MAPI_setLibFileDirty(m_kind, dirty);
    m_documentDirty = m_dirtyMark = dirty;
}

void CLibTemplateFile::DSL_updateDocumentStatus(QString& path)
{
    m_documentName = path;
    m_documentSaved = true;
    DSL_setDocumentDirty(false);
    setFileName();
    if (IMemAPIxtnd* xtnd = extended(m_memApi))
        xtnd->MAPI_setLibFileName(m_kind, path);
}

void CLibTemplateFile::DSL_eraseCurrentDocument(int)
{
    for (CBaseListItem* row : fileRows()) {
        row->setBufferAll(QByteArray());
        m_list->repaintItem_Polymorphic(row);
    }
    DSL_setDocumentDirty(false);
    if (IMemAPIxtnd* xtnd = extended(m_memApi))
        xtnd->MAPI_setLibFileName(m_kind, QString());
}

void CLibTemplateFile::DSL_reportFailure(QWidget*, int, const QString&, bool saving, HResult)
{
    if (m_failureShown)
        return;
    QString text = saving ? QStringLiteral("The library file could not be saved.")
                          : QStringLiteral("The library file could not be loaded.");
    if (!DSL_failureText().isEmpty())
        text += QLatin1Char('\n') + DSL_failureText();
    critical(text);
}

HResult CLibTemplateFile::DSL_saveViaStream(QDataStream& stream, int)
{
    const unsigned char category = categoryOf(m_kind);
    if (category == 0) {
        DSL_setFailureText(QStringLiteral("This library has no library file."));
        return kFailure;
    }
    const bool scene = m_kind == kSceneKind;
    CSmtDataEncoder encoder;
    if (!encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), scene ? SmtCategory::kSceneFile : category)) {
        DSL_setFailureText(QStringLiteral("The library file could not be made."));
        return kFailure;
    }
    const QList<CBaseListItem*> rows = fileRows();
    const auto add = [&](unsigned char kind, const CBaseListItem* row, const QByteArray& data) {
        encoder.SetData(kind, static_cast<short>(row->getItemNo()), data.isEmpty() ? nullptr : data.constData(),
                        static_cast<unsigned long>(data.size()));
    };
    for (const CBaseListItem* row : rows) {
        if (row->getItemNo() < 0)
            continue; // a row without an entry has no number to file it under
        QByteArray data;
        if (row->getBuffer(data))
            add(category, row, data);
        else if (!row->dummy)
            add(category, row, QByteArray());
    }
    for (int slot = 0; scene && slot < kPluginSlots; ++slot)
        for (const CBaseListItem* row : rows) {
            QByteArray data;
            if (row->getItemNo() >= 0 && row->getBufferPlugin(slot, data))
                add(pluginCategory(slot), row, data);
        }
    unsigned long length = 0;
    const unsigned char* image = encoder.End(&length);
    // Every record given must be in the file, an empty one too.
    if (encoder.Refusals() != 0 || !image || length == 0) {
        DSL_setFailureText(QStringLiteral("The library file could not be made."));
        return kFailure;
    }
    if (stream.writeRawData(reinterpret_cast<const char*>(image), int(length)) != int(length))
        return kFailure;
    return kOk;
}

HResult CLibTemplateFile::DSL_okToLoad(QWidget* parent, int kind, QIODevice& file)
{
    if (TDocuSaveLoad::DSL_okToLoad(parent, kind, file) != kOk)
        return kFailure;
    QDataStream stream(&file);
    const HResult result = readStream(stream, false);
    if (!file.seek(0))
        return kFailure;
    return result;
}

HResult CLibTemplateFile::DSL_loadViaStream(QDataStream& stream, int)
{
    return readStream(stream, true);
}

HResult CLibTemplateFile::readStream(QDataStream& stream, bool apply)
{
    QIODevice* device = stream.device();
    if (!device)
        return kFailure;
    QByteArray image;
    QString why;
    if (!readConsoleImage(*device, fileKind(), largestFile(), &image, &why)) {
        critical(why);
        return kFailure;
    }
    std::vector<Record> records;
    if (!checkRecords(image, &records))
        return kFailure;
    if (apply)
        applyRecords(records);
    return kOk;
}

bool CLibTemplateFile::checkRecords(const QByteArray& image, std::vector<Record>* records)
{
    CSmtDataDecoder decoder;
    if (!decoder.Start(0, image.constData(), static_cast<unsigned long>(image.size()), 0)) {
        critical(QStringLiteral("The file is not a console file."));
        return false;
    }
    const ConsoleFileKind kinds = fileKind();
    const bool scene = m_kind == kSceneKind;
    // The rows by entry number; the first row of a number takes its records.
    QHash<int, CBaseListItem*> rows;
    for (CBaseListItem* row : fileRows())
        if (!row->dummy && !rows.contains(row->getItemNo()))
            rows.insert(row->getItemNo(), row);
    // The records already taken, by kind and row: one row takes one record
    // of a kind.
    QSet<QPair<unsigned short, const CBaseListItem*>> taken;
    // The rows the file gives an entry.
    QSet<const CBaseListItem*> filled;
    // The numbers of the library's entries, presets among them: a record
    // under any other number is for no entry at all.
    CLibTemplateListItem scratch(0, nullptr, m_memApi, false);
    scratch.setSide(CBaseListItem::kFileSide);
    scratch.setKind(m_kind);
    const int lowest = scratch.getMinNo(0);
    const int highest = scratch.getMaxNo(0);
    unsigned short kind = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* data = decoder.GetData(&kind, &index, &length)) {
        const int slot = scene ? pluginSlotOf(kind) : -1;
        if (!kinds.takes(kind)) {
            critical(differentKindsText());
            return false;
        }
        CBaseListItem* target = rows.value(index);
        if (!target) {
            critical(index >= lowest && index <= highest
                         ? QStringLiteral("Entry %1 of the file has no place in this library file.").arg(index)
                         : QStringLiteral("The file holds a record for no entry (%1).").arg(index));
            return false;
        }
        if (taken.contains({kind, target})) {
            critical(QStringLiteral("Entry %1 appears more than once in the file.").arg(index));
            return false;
        }
        taken.insert({kind, target});
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
        // A record holds a whole entry as the entry takes it (a record of an
        // older layout converted), a whole plug-in record, or nothing.
        if (slot >= 0 && length != 0 && length != ILibAccessor::kPluginSize) {
            critical(QStringLiteral("Entry %1 of the file has %2 bytes of card data where a card slot keeps %3.")
                         .arg(index)
                         .arg(length)
                         .arg(ILibAccessor::kPluginSize));
            return false;
        }
        if (slot < 0 && length != 0 && !target->acceptsBuffer(bytes)) {
            critical(QStringLiteral("Entry %1 of the file is damaged or not an entry of this library.").arg(index));
            return false;
        }
        if (slot < 0 && length != 0)
            filled.insert(target);
        records->push_back({kind, index, target, bytes});
    }
    if (records->empty()) {
        critical(QStringLiteral("The file holds no library entries."));
        return false;
    }
    // Card data belongs to a scene: the file gives it to no entry it leaves
    // empty.
    for (const Record& record : *records)
        if (pluginSlotOf(record.category) >= 0 && !record.data.isEmpty() && !filled.contains(record.row)) {
            critical(QStringLiteral("Entry %1 of the file has card data but no scene.").arg(record.index));
            return false;
        }
    return true;
}

void CLibTemplateFile::applyRecords(const std::vector<Record>& records)
{
    // Entries the file leaves empty come out empty.
    for (CBaseListItem* row : fileRows())
        row->setBufferAll(QByteArray());
    for (const Record& record : records) {
        if (record.data.isEmpty())
            continue;
        const int slot = pluginSlotOf(record.category);
        if (slot >= 0)
            record.row->setBufferPlugin(slot, record.data);
        else
            record.row->setBuffer(record.data);
    }
    if (m_list)
        m_list->viewport()->update();
}
