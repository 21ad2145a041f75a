#pragma once
// The document framework: document kinds by extension, the dirty and saved
// flags, the current document name, the working folder, file dialogs and the
// save and load cycle. A document derives from it and supplies the stream
// hooks; files are always written through a temporary file that replaces the
// old one only when everything was written.

#include "platform/host/com.h"

#include <QDataStream>
#include <QList>
#include <QString>
#include <QVariant>

class QIODevice;
class QWidget;

namespace NS_Utilities {

class TDocuSaveLoad {
public:
    // The stream settings of every document file: big-endian, with the
    // encodings of the oldest stream version the files were written with.
    static constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_3_3;

    TDocuSaveLoad();
    virtual ~TDocuSaveLoad();

    TDocuSaveLoad(const TDocuSaveLoad&) = delete;
    TDocuSaveLoad& operator=(const TDocuSaveLoad&) = delete;

    // The document hooks, in this order.
    virtual QString DSL_moduleName() const;
    virtual void DSL_newSession();
    // Saves under the current name when the document has one of this kind,
    // else asks for one. Below 0: failed or cancelled.
    virtual HResult DSL_save(QWidget* parent, int kind);
    // Whether the opened file may be loaded: asks DSL_loadTest and puts the
    // file position back to 0. 0 yes, 0x80000008 no.
    virtual HResult DSL_okToLoad(QWidget* parent, int kind, QIODevice& file);
    // Offers to save a dirty document, asks for a file and loads it through
    // the stream hooks. Below 0: failed or cancelled; the document is then
    // kept (DSL_keepCurrentDocument), unless the load had begun to replace
    // it: the file is then the document (DSL_loadFile).
    virtual HResult DSL_load(QWidget* parent, int kind);
    virtual HResult DSL_saveAs(QWidget* parent, int kind);
    virtual bool DSL_documentDirty() const;
    virtual bool DSL_documentSaved() const;
    virtual HResult DSL_saveViaStream(QDataStream& stream, int kind);
    virtual HResult DSL_loadViaStream(QDataStream& stream, int kind);
    virtual HResult DSL_loadTest(QDataStream& stream, int kind);
    virtual void DSL_eraseCurrentDocument(int resetHost);
    virtual void DSL_updateDocumentStatus(QString& name);
    virtual const char* DSL_hostAppName() const;
    // The type text of a kind as registered ("Editor File"); empty for an
    // unknown kind.
    virtual QString DSL_documentKind(int kind) const;

    // Registers the next document kind (kinds count from 0 in call order);
    // answers the kind.
    int DSL_registerExtension(const QString& extension, const QString& typeText);
    int DSL_kindCount() const { return static_cast<int>(m_kinds.size()); }
    QString DSL_extension(int kind) const;

    // Lets the user save, give up or keep a dirty document. 0 when the
    // document may now be erased (DSL_documentDirty answers false), else the
    // cancelled code or the failure of the save. A document that holds more
    // than its own file may ask about that too. DSL_load asks it first.
    virtual HResult DSL_discardCurrentDocument(QWidget* parent, int kind);
    // The document let go at the discard question stays after all: what it
    // was let go for (an open, a quit) did not go through. Changes the user
    // discarded there are the document's again, marked unsaved, unless a
    // load has since begun to replace them. A document that asked about
    // more than its own file brings that back too.
    virtual void DSL_keepCurrentDocument();

    // True when the version record ("Version;3.00;...") carries a number of
    // the same major version that is not newer than the given one.
    bool DSL_checkFileFormat(const float& version, const QVariant& record) const;

    // The load and save cycle without dialogs: the file given by its path.
    // A save is done when every byte is on the disk under that name; else
    // the old file stays as it was and the document keeps its name and
    // marks. A file that began to replace the document (DSL_documentReplaced) is
    // the document from then on, under its name, also when the load fails
    // part way: the document, which then holds only part of the file, is
    // marked modified, and a save never writes it into the file it
    // replaced.
    HResult DSL_loadFile(QWidget* parent, int kind, const QString& path);
    HResult DSL_saveFile(int kind, const QString& path);

    void DSL_setDocumentDirty(bool dirty) { m_documentDirty = dirty; }
    // Why the last load or save failed, in words for the user: what the
    // document said, else the framework's own reason (the system's answer
    // when the file could not be opened or written whole). Shown with the
    // failure.
    QString DSL_failureText() const { return m_failureText; }
    void DSL_setFailureText(const QString& text) { m_failureText = text; }
    QString DSL_documentName() const { return m_documentName; }
    QString DSL_getWorkingDirectry() const { return m_workingFolder; }
    void DSL_setWorkingDirectry(const QString& folder) { m_workingFolder = folder; }
    static QString DSL_defaultWorkingDirectory();

protected:
    // Sets a stream to the document files' settings.
    static void prepare(QDataStream& stream);
    enum class DiscardAnswer { Save, Discard, Cancel };
    // The questions put to the user; a document or a test may answer them
    // without dialogs.
    virtual DiscardAnswer DSL_askDiscard(QWidget* parent, int kind);
    // An empty answer cancels.
    virtual QString DSL_chooseFile(QWidget* parent, int kind, bool forSaving);
    virtual void DSL_reportFailure(QWidget* parent, int kind, const QString& path, bool saving, HResult code);
    // A load calls it once it has checked the file and begins to change the
    // document: from then on the file has taken the document's place, also
    // when the load fails part way.
    void DSL_documentReplaced()
    {
        m_changesLetGo = false;
        m_loadReplaced = true;
    }

    // Written by the derived document directly.
    bool m_documentDirty = false;
    bool m_documentSaved = false;
    QString m_documentName;
    QString m_documentName2;
    int m_documentKindOfName = -1;

private:
    struct Kind {
        QString extension;
        QString typeText;
    };
    bool validKind(int kind) const { return kind >= 0 && kind < DSL_kindCount(); }
    // The folder itself when it exists, else its nearest existing parent.
    static QString nearestFolder(const QString& folder);
    // After a load or save of the file at path: the file is the document of
    // the kind, and its folder the working folder.
    void adoptFile(int kind, const QString& path);
    // Reports a failed result that is not a user's abort; answers the result.
    HResult reportFailure(QWidget* parent, int kind, const QString& path, bool saving, HResult result);

    // The discard question's last answer let unsaved changes go, and no
    // other document has taken their place yet.
    bool m_changesLetGo = false;
    // The file of the last load began to replace the document.
    bool m_loadReplaced = false;
    // The last load replaced the document with its file but did not load
    // all of it.
    bool m_loadedInPart = false;
    QList<Kind> m_kinds;
    QString m_workingFolder;
    QString m_failureText;
};

} // namespace NS_Utilities
