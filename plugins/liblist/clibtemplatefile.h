#pragma once
// CLibTemplateFile: the library file a library page holds, shown in the
// page's file list. The document fills the file list with rows of the file
// side of the memory API (the entries after the read-only ones), saves them
// as a console file (".RQ8") and loads such a file back into them, and keeps
// the file's name, folder and modified state. Name and modified state are
// mirrored into the memory API, so that a page opened again finds its file
// and the session knows that a library file is unsaved.
//
// A console file is outside input: it is read whole and checked before any
// row changes. A file of another library (or no console file at all, told
// by its head before its size is looked at), an empty, broken or too large
// file, one without records, a record whose index names no row of the list
// or a row a record of its kind already names, and a record its entry would
// not take (checked by the entry itself, which converts the older layouts
// of its library) are refused with a message, and nothing changes.

#include "plugins/liblist/cbaselistitem.h"
#include "platform/deskutil/tdocusaveload.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <vector>

class CListWidge;
class IMemAPI;
struct ConsoleFileKind;
class QLabel;

class CLibTemplateFile : public NS_Utilities::TDocuSaveLoad, public CLibFileStatus {
public:
    // The extension and type text every library file is registered with.
    static QString extension() { return QStringLiteral(".RQ8"); }
    static QString typeText() { return QStringLiteral("Console File."); }

    CLibTemplateFile();
    ~CLibTemplateFile() override;

    // ---- Set-up by the page ----
    // Kept only when it is the console's memory API (the one with the
    // extended interface), else null.
    void setMemApi(IMemAPI* memApi);
    IMemAPI* memApi() const { return m_memApi; }
    // The file list; its Recall button is never enabled (file entries are
    // not recalled to the console).
    void setListWidge(CListWidge* list);
    CListWidge* listWidge() const { return m_list; }
    // The label that shows the file name; shows it at once.
    void setFileNameDisp(QLabel* label);
    // Keeps the library kind, fills the file list (refilled when it held
    // rows) and takes up the name and the unsaved mark the memory API kept
    // for the kind.
    void getValues(int kind);
    int kind() const { return m_kind; }

    // ---- The page's file commands ----
    // True on success; false when failed or cancelled (the user was told
    // why), the unsaved mark left as it was. The folder of library files
    // (preference 1025) is the dialogs' folder and is written back
    // afterwards, also after a cancel.
    bool doLoad();
    bool doSave();
    bool doSaveAs();
    // Offers to save a modified file first; false when the user cancels or
    // that save fails. With clear the file is closed: no name, every file
    // entry emptied.
    bool doClose(bool clear);
    // Whether some row of the file list holds data.
    bool AnyValid() const;
    // A file row changed: the file is modified.
    void updateStatus() override;

    // ---- Texts ----
    // "NO FILE" without a path; else the part after the last "/", the whole
    // path when it has no "/" or only a leading one.
    static QString fileNameText(const QString& path);
    // "Gate Library" for kind 7 and so on; "??? Library" outside 0 to 11.
    static QString documentKindText(int kind);
    // The console-file category of a kind's entries; 0 outside 0 to 11.
    static unsigned char categoryOf(int kind);
    // The messages of a refused load.
    static QString differentKindsText() { return QStringLiteral("Different Kinds of Data!"); }

    // ---- The document framework ----
    QString DSL_moduleName() const override;
    void DSL_newSession() override;
    HResult DSL_okToLoad(QWidget* parent, int kind, QIODevice& file) override;
    // Fails, writing nothing, for a kind without a category or an image the
    // coder refuses.
    HResult DSL_saveViaStream(QDataStream& stream, int kind) override;
    HResult DSL_loadViaStream(QDataStream& stream, int kind) override;
    void DSL_eraseCurrentDocument(int resetHost) override;
    void DSL_updateDocumentStatus(QString& path) override;
    const char* DSL_hostAppName() const override;
    // The document kind of the page's library, whatever the registered kind.
    QString DSL_documentKind(int kind) const override;
    // Also tells the memory API.
    void DSL_setDocumentDirty(bool dirty);

protected:
    // A failed load or save is shown over the file list, unless the
    // document already told the user.
    void DSL_reportFailure(QWidget* parent, int kind, const QString& path, bool saving, HResult code) override;

private:
    struct Record;
    // Reads the stream's whole image; with apply the records go to the rows.
    HResult readStream(QDataStream& stream, bool apply);
    // Checks every record; false, with the user told why, when one does not
    // fit. Fills the records in file order.
    bool checkRecords(const QByteArray& image, std::vector<Record>* records);
    void applyRecords(const std::vector<Record>& records);
    // Runs a file command inside the folder bracket of preference 1025.
    template <class Command>
    HResult inFolder(Command command);
    // After a file command: what it did to the unsaved mark, when done.
    void afterCommand(bool done);
    void setFileName();
    void critical(const QString& text);
    // The file rows of the list, in list order.
    QList<CBaseListItem*> fileRows() const;
    // The records a file of this library holds.
    ConsoleFileKind fileKind() const;
    // The entry size of the library and the largest file its rows make.
    unsigned long entrySize() const;
    qint64 largestFile() const;

    QPointer<CListWidge> m_list;
    IMemAPI* m_memApi = nullptr;
    QPointer<QLabel> m_label;
    int m_kind = 0;
    // The registered kind of ".RQ8".
    int m_fileKind = 0;
    // The user was told why the last load failed.
    bool m_failureShown = false;
    // The unsaved mark as the document last set it or took it up from the
    // memory API; the framework's own flag goes back to it when a file
    // command did not go through.
    bool m_dirtyMark = false;
};
