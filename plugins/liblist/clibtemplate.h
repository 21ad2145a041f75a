#pragma once
// CLibTemplate: the form of a library list page (libraries 1 to 11). The
// file side (a console file the user opens and saves) and the console side
// (the library in the editor's copy of the console memory) list the same
// library side by side, each filled with the library's rows; the file tool
// bar opens, closes and saves the console file. On the output-EQ library the
// page keeps the EQ/PEQ selector, made when the page is bound.
//
// goSetupWindow fills the page for its library kind once, right after the
// page is made; postInitialize runs once the window is bound to the memory
// API, which the form reaches through memapi() (null here: the window
// answers it).

#include "plugins/liblist/clibtemplatefile.h"
#include "plugins/liblist/clibtemplatememapi.h"

#include <QString>
#include <QWidget>

class CLabelDisplay;
class CListWidge;
class COnOffButton;
class CValueRangeProxy;
class IMemAPI;
class QFrame;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QSplitter;

class CLibTemplate : public QWidget {
    Q_OBJECT

public:
    // The library of the output EQ, the only one with the EQ/PEQ selector.
    static constexpr int kOutputEQ = 6;

    explicit CLibTemplate(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CLibTemplate() override;

    // Fills both lists with the rows of library kind iLib (the file side
    // through the console-file document, which also shows the file's name),
    // with the column titles and widths given; fixed-width lists when asked.
    // The protect switch belongs to the operation buttons of the page.
    virtual void goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strColWidths,
                               bool bFixedListWidth, bool bShowProtectButton);
    // After binding: the output-EQ page makes its EQ/PEQ selector, which
    // keeps its value itself (0 EQ, 1 PEQ) and starts from the memory API's
    // flag.
    virtual void postInitialize();
    // The memory API the page is bound to; null in the form.
    virtual IMemAPI* memapi() const;

    int libraryKind() const { return m_iLib; }
    CLibTemplateFile& libFile() { return m_libFile; }

    QSplitter* splitter5 = nullptr;
    QFrame* frame82 = nullptr;
    QFrame* frame5 = nullptr;
    COnOffButton* onoffFileOpen = nullptr;
    CLabelDisplay* lblDisplay = nullptr;
    COnOffButton* onoffFileSave = nullptr;
    COnOffButton* onoffFileSaveAs = nullptr;
    COnOffButton* onoffFileClose = nullptr;
    QLabel* textLabel1 = nullptr;
    CListWidge* cListFile = nullptr;
    QFrame* frame82_2 = nullptr;
    CListWidge* cListInternal = nullptr;
    QLabel* textLabel2 = nullptr;

public slots:
    // The file tool bar: open, close (the file side emptied), save and save
    // as; each button goes back to off afterwards.
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();

protected slots:
    virtual void languageChange();

protected:
    // The EQ/PEQ selector of the output-EQ page; null on every other page
    // and before postInitialize.
    CValueRangeProxy* m_pPEQSelect = nullptr;
    // The library kind; -1 before goSetupWindow.
    int m_iLib = -1;

    QGridLayout* CLibTemplateLayout = nullptr;
    QGridLayout* frame82Layout = nullptr;
    QGridLayout* frame82_2Layout = nullptr;
    QSpacerItem* spacer4 = nullptr;

    CLibTemplateFile m_libFile;
    CLibTemplateMemApi m_libMemApi;

private:
    virtual void init();
};
