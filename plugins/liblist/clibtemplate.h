#pragma once
// CLibTemplate: the form of a library list page (libraries 1 to 11). The
// file side (a console file the user opens and saves) and the console side
// (the library in the editor's copy of the console memory) list the same
// library side by side, each filled with the library's rows; the file tool
// bar opens, closes and saves the console file. One column of operation
// buttons (store, recall, clear, undo, protect) acts on the list that has
// the keyboard focus. The GEQ and output-EQ libraries add the GEQ unit
// selector, the effect library the effect unit selector, and the output-EQ
// library its EQ/PEQ switch, whose selector is made when the page is bound.
//
// Store and recall of the GEQ and output-EQ libraries first check that the
// selected GEQ unit holds the kind of data of the library (graphic or
// parametric EQ). On the effect library a store keeps the effect's title:
// the entry takes the title the effect had when the store began, and the
// effect gets it back should the store have renamed it.
//
// goSetupWindow fills the page for its library kind once, right after the
// page is made; postInitialize runs once the window is bound to the memory
// API, which the form reaches through memapi() (null here: the window
// answers it).

#include "plugins/liblist/clibtemplatefile.h"
#include "plugins/liblist/clibtemplatememapi.h"

#include "plugins/liblist/libbuttoncolumn.h"
#include "plugins/liblist/libpageparts.h"

#include <QString>
#include <QWidget>

#include <array>

class CLabelDisplay;
class CListWidge;
class CListWidgeItem;
class COnOffButton;
class CValueRangeProxy;
class IMemAPI;
class QCloseEvent;
class QFrame;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QSplitter;
class QStackedWidget;
class QVariant;
class TNameObserver;

class CLibTemplate : public QWidget {
    Q_OBJECT

public:
    // The library of the output EQ, the only one with the EQ/PEQ selector.
    static constexpr int kOutputEQ = 6;
    static constexpr int kGEQ = 9;
    static constexpr int kEffect = 10;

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

    // The host's close query: whether the file side may close (false when
    // it holds unsaved changes and the user keeps them); with bClear true
    // and a true answer the file side is emptied.
    Q_INVOKABLE bool readyForClose(bool bClear);
    // "Vx_READY_FOR_CLOSE" answers the close query with the value taken as
    // a bool; any other name is the toolkit's own property setter.
    bool setProperty(const char* name, const QVariant& value);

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
    QFrame* frame62 = nullptr;
    COnOffButton* onoffProtect = nullptr;
    COnOffButton* onoffUndo = nullptr;
    COnOffButton* onoffClear = nullptr;
    COnOffButton* onoffRecall = nullptr;
    COnOffButton* onoffEQ = nullptr;
    COnOffButton* onoffPEQ = nullptr;
    COnOffButton* onoffStore = nullptr;
    QStackedWidget* wsModuleButtons = nullptr;
    QWidget* pageGEQModuleButtons = nullptr;
    // geq[n - 1] is the button "geq_n" of GEQ unit n.
    std::array<COnOffButton*, NS_LibPage::kGeqUnits> geq {};
    QWidget* pageEffModuleButtons = nullptr;
    // eff[n - 1] is the button "eff_n" of effect unit n.
    std::array<COnOffButton*, NS_LibPage::kEffectUnits> eff {};

public slots:
    // The effect title across a store (effect library).
    virtual void effectNameChanged(const QString& name);
    virtual void storing(CListWidgeItem* row);
    virtual void stored(CListWidgeItem* row);
    // The EQ/PEQ selector changed (0 EQ, 1 PEQ): the memory API's flag, and
    // the GEQ unit buttons enabled in the PEQ form only.
    virtual void outEQLibPEQChanged(int value);
    // After a total recall: the console list's buttons again.
    virtual void synchronized();
    // The file tool bar: open, close (the file side emptied), save and save
    // as; each button goes back to off afterwards.
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();
    // The operation buttons, on the focused list. Store and recall first
    // check the kind of data; undo with no list focused undoes on the
    // console side (and through it on the file side).
    virtual void MainStoreEvent();
    virtual void MainRecallEvent();
    virtual void MainClearEvent();
    virtual void MainUndoEvent();
    virtual void MainProtectEvent();
    // The Store and Recall buttons of the focused list again.
    virtual void updateButtonStatus();

protected slots:
    virtual void languageChange();

protected:
    // Accepted, always; the host asks the close query before.
    void closeEvent(QCloseEvent* event) override;

    // The EQ/PEQ selector of the output-EQ page; null on every other page
    // and before postInitialize.
    CValueRangeProxy* m_pPEQSelect = nullptr;
    // The library kind; -1 before goSetupWindow.
    int m_iLib = -1;
    // The effect title observer (effect library only) and the title kept
    // when a store began.
    TNameObserver* m_pEffectName = nullptr;
    QString m_strEffectName;

    QGridLayout* CLibTemplateLayout = nullptr;
    QGridLayout* frame82Layout = nullptr;
    QGridLayout* frame82_2Layout = nullptr;
    QSpacerItem* spacer4 = nullptr;

    CLibTemplateFile m_libFile;
    CLibTemplateMemApi m_libMemApi;

private:
    virtual void init();
    // The list with the keyboard focus, console side first; null for none.
    CListWidge* focusedList() const;
    // False (after the "Different Kinds of Data" box) when the selected GEQ
    // unit does not hold the library's kind of data.
    bool kindOfDataAllows();
    void runOperation(NS_LibPage::ListOperation operation);
    void runFileCommand(NS_LibPage::FileCommand command, COnOffButton* button);
};
