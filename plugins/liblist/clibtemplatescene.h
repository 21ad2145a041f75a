#pragma once
// CLibTemplateScene: the form of the scene memory page. Each side shows the
// scenes in two linked lists: a narrow main list (number and title) and
// beside it a wide extra list with the scene's further columns; the two
// lists of a side scroll together and share one selection. The file side
// lists the scenes of a console file (the main list's document opens, closes
// and saves it), the console side the scene memory in the editor's copy of
// the console memory.
//
// goSetupWindow fills the four lists once, right after the page is made;
// postInitialize runs once the window is bound to the memory API, which the
// form reaches through memapi() (null here: the window answers it).

#include "plugins/liblist/clibtemplatefile.h"
#include "plugins/liblist/clibtemplatememapi.h"

#include <QString>
#include <QWidget>

class CLabelDisplay;
class COnOffButton;
class CPairedListWidge;
class IMemAPI;
class QFrame;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QSplitter;

class CLibTemplateScene : public QWidget {
    Q_OBJECT

public:
    explicit CLibTemplateScene(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CLibTemplateScene() override;

    // The page's part of binding.
    virtual void postInitialize();
    // The memory API the page is bound to; null in the form.
    virtual IMemAPI* memapi() const;

    int libraryKind() const { return m_iLib; }
    CLibTemplateFile& libFile() { return m_libFile; }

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

public slots:
    // Fills the four lists with the rows of library kind iLib: the main
    // lists get strTitle and strColWidths, the extra lists strTitle2 and
    // strColWidths2 (their first two columns, number and title, hidden). The
    // two lists of a side are paired row by row; each list's other side is
    // the other side's main list. The protect switch belongs to the page's
    // operation buttons.
    virtual void goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strTitle2,
                               QString strColWidths, QString strColWidths2, bool, bool bShowProtectButton);
    // The file tool bar: open, close (the file side emptied), save and save
    // as; each button goes back to off afterwards.
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();

protected slots:
    virtual void languageChange();

protected:
    QGridLayout* CLibTemplateSceneLayout = nullptr;
    QGridLayout* frame82Layout = nullptr;
    QGridLayout* frame8Layout = nullptr;
    QSpacerItem* spacer5 = nullptr;
    QGridLayout* frame82_2Layout = nullptr;
    QSpacerItem* spacer4 = nullptr;
    QGridLayout* frame7Layout = nullptr;
    QSpacerItem* spacer5_2 = nullptr;

    // The documents of the two file lists; only the first opens, closes and
    // saves the file.
    CLibTemplateFile m_libFile;
    CLibTemplateFile m_libFile2;
    CLibTemplateMemApi m_libMemApi;
    CLibTemplateMemApi m_libMemApi2;
    // The library kind; -1 before goSetupWindow.
    int m_iLib = -1;

private:
    virtual void init();
};
