#pragma once
// CLibTemplateScene: the form of the scene memory page. Each side shows the
// scenes in two linked lists: a narrow main list (number and title) and
// beside it a wide extra list with the scene's further columns; the two
// lists of a side scroll together and share one selection, and Left and
// Right typed in a main list scroll its extra list sideways. The file side
// lists the scenes of a console file (the main list's document opens, closes
// and saves it), the console side the scene memory in the editor's copy of
// the console memory. One column of operation buttons (store, recall,
// clear, undo, protect) acts on the list of the four that has the keyboard
// focus. The header of each extra list carries three plus/minus buttons that
// widen the input-patch, output-patch and HA link columns; they stay on
// their columns however the list scrolls or its columns change.
//
// The two file lists each have a document; edits made through the extra
// list mark its document only, and the main list's document, the one that
// opens, closes and saves the file, takes that mark over before each file
// command and before the close query. The file counts as unsaved after
// every change of its scenes until it is loaded, saved or closed.
//
// goSetupWindow fills the four lists once, right after the page is made;
// postInitialize runs once the window is bound to the memory API, which the
// form reaches through memapi() (null here: the window answers it).

#include "plugins/liblist/clibtemplatefile.h"
#include "plugins/liblist/clibtemplatememapi.h"
#include "plugins/liblist/libpageparts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class CLabelDisplay;
class CListWidge;
class COnOffButton;
class CPairedListWidge;
class IMemAPI;
class QCloseEvent;
class QFrame;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QSplitter;
class QVariant;

class CLibTemplateScene : public QWidget {
    Q_OBJECT

public:
    // The extra lists' patch-link columns with their plus/minus buttons.
    static constexpr int kInputPatchColumn = 4;
    static constexpr int kOutputPatchColumn = 5;
    static constexpr int kHAPatchColumn = 6;

    explicit CLibTemplateScene(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CLibTemplateScene() override;

    // The page's part of binding: the extra lists scroll with their main
    // lists, the first rows are selected (shown once a list takes the
    // focus), a finished total recall refreshes the console side and the
    // patch-expand buttons are made (once).
    virtual void postInitialize();
    // A plus/minus button on the header of the list at the section of the
    // column; a toggle without keyboard focus.
    virtual COnOffButton* createPatchExtendButton(CListWidge* list, int column);
    // Moves the button to where the list shows the column's section now.
    virtual void updatePatchExtendButtonPos(COnOffButton* button, CListWidge* list, int column);
    // The memory API the page is bound to; null in the form.
    virtual IMemAPI* memapi() const;

    int libraryKind() const { return m_iLib; }
    CLibTemplateFile& libFile() { return m_libFile; }
    CLibTemplateFile& libFile2() { return m_libFile2; }

    // The host's close query: whether the file side may close (false when
    // it holds unsaved changes and the user keeps them); with bClear true
    // and a true answer the file is closed and the file side emptied.
    Q_INVOKABLE bool readyForClose(bool bClear);
    // "Vx_READY_FOR_CLOSE" answers the close query with the value taken as
    // a bool; any other name is the toolkit's own property setter.
    bool setProperty(const char* name, const QVariant& value);

    QSplitter* splitter5 = nullptr;
    QFrame* frame82 = nullptr;
    QFrame* frame5 = nullptr;
    COnOffButton* onoffFileOpen = nullptr;
    COnOffButton* onoffFileClose = nullptr;
    COnOffButton* onoffFileSave = nullptr;
    COnOffButton* onoffFileSaveAs = nullptr;
    CLabelDisplay* lblDisplay = nullptr;
    QLabel* textLabel1 = nullptr;
    QFrame* frame8 = nullptr;
    CPairedListWidge* cListFile = nullptr;
    CPairedListWidge* cListFile2 = nullptr;
    QFrame* frame82_2 = nullptr;
    QLabel* textLabel2 = nullptr;
    QFrame* frame7 = nullptr;
    CPairedListWidge* cListInternal2 = nullptr;
    CPairedListWidge* cListInternal = nullptr;
    QFrame* frame62 = nullptr;
    COnOffButton* onoffProtect = nullptr;
    COnOffButton* onoffUndo = nullptr;
    COnOffButton* onoffClear = nullptr;
    COnOffButton* onoffStore = nullptr;
    COnOffButton* onoffRecall = nullptr;

    // The patch-expand buttons of columns 4, 5 and 6 of cListFile2 and of
    // cListInternal2; null before postInitialize.
    COnOffButton* m_pFileInputPatchExpand = nullptr;
    COnOffButton* m_pFileOutputPatchExpand = nullptr;
    COnOffButton* m_pFileHAPatchExpand = nullptr;
    COnOffButton* m_pInternalInputPatchExpand = nullptr;
    COnOffButton* m_pInternalOutputPatchExpand = nullptr;
    COnOffButton* m_pInternalHAPatchExpand = nullptr;

public slots:
    // Fills the four lists with the rows of library kind iLib: the main
    // lists get strTitle and strColWidths, the extra lists strTitle2 and
    // strColWidths2 (their first two columns, number and title, hidden). The
    // two lists of a side are paired row by row; each list's other side is
    // the other side's main list. The operation buttons are registered with
    // all four lists (the protect button only with bShowProtectButton, else
    // hidden); the console lists get the operation rules.
    virtual void goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strTitle2,
                               QString strColWidths, QString strColWidths2, bool, bool bShowProtectButton);
    // The plus/minus buttons: the column widens or narrows, and the buttons
    // right of it follow.
    virtual void fileInputPatchExpandToggled(bool on);
    virtual void fileOutputPatchExpandToggled(bool on);
    virtual void fileHAPatchExpandToggled(bool on);
    virtual void internalInputPatchExpandToggled(bool on);
    virtual void internalOutputPatchExpandToggled(bool on);
    virtual void internalHAPatchExpandToggled(bool on);
    // The file tool bar: open, close (the file side emptied), save and save
    // as; each button goes back to off afterwards.
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();
    // The operation buttons, on the focused list; with no list focused
    // only undo acts, on the console side (and through it on the file side).
    virtual void MainStoreEvent();
    virtual void MainRecallEvent();
    virtual void MainClearEvent();
    virtual void MainUndoEvent();
    virtual void MainProtectEvent();
    // A change of a library's entries: the scene memory's repaints both
    // console lists, any other library's nothing.
    virtual void libAttrChanged(int libKind, int libIndex, int ch);
    // As libAttrChanged, then the console side's buttons again.
    virtual void libRecalled(int libKind, int libIndex, int ch);
    // After a total recall: the console side's selection and buttons again.
    virtual void synchronized();
    // Accepted, always; the host asks the close query before.
    void closeEvent(QCloseEvent* event) override;

protected slots:
    virtual void languageChange();

protected:
    // Left and Right typed in a main list scroll its extra list.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QGridLayout* CLibTemplateSceneLayout = nullptr;
    QGridLayout* frame82Layout = nullptr;
    QGridLayout* frame8Layout = nullptr;
    QSpacerItem* spacer5 = nullptr;
    QGridLayout* frame82_2Layout = nullptr;
    QSpacerItem* spacer4 = nullptr;
    QGridLayout* frame7Layout = nullptr;
    QSpacerItem* spacer5_2 = nullptr;

    // The documents of the two file lists; only the first opens, closes and
    // saves the file, the second keeps the mark of edits made through the
    // extra list.
    CLibTemplateFile m_libFile;
    CLibTemplateFile m_libFile2;
    CLibTemplateMemApi m_libMemApi;
    CLibTemplateMemApi m_libMemApi2;
    // The library kind; -1 before goSetupWindow.
    int m_iLib = -1;

private:
    virtual void init();
    // The list of the four with the keyboard focus (console side first);
    // null for none.
    CPairedListWidge* focusedList() const;
    // The document of a file list; null for a console list.
    CLibTemplateFile* documentOf(const CListWidge* list);
    void runOperation(NS_LibPage::ListOperation operation);
    // The main list's document takes over the extra list's unsaved mark.
    void takeOverFileMark();
    // The extra list shows what the main list's document did, and its
    // document takes the main one's mark.
    void afterFileCommand();
    void runFileCommand(NS_LibPage::FileCommand command, COnOffButton* button);
    // The three buttons of an extra list back on their columns.
    void placePatchButtons(CListWidge* list);
    void patchExpandToggled(CListWidge* list, int column, bool on);
    // The buttons of an extra list and their columns.
    struct PatchButton {
        COnOffButton* button;
        int column;
    };
    std::array<PatchButton, 3> patchButtons(const CListWidge* list) const;
};
