#pragma once
// PatchList: the form of the patch list window. Every input channel (64
// rows) and every output bus (43 rows) as one row of label, short name and
// patch pop-up, in two panels below a strip with the import and export
// buttons and the VSC lamp. The rows are made by patchLayout, filled down
// columns of 24; the window class binds them.
//
// The form also runs the export and import of the nine name and patch CSV
// files (patchlistcsv.cpp): the folder choice, the question before a file is
// overwritten and the messages.

#include <QList>
#include <QString>
#include <QWidget>

class COnOffButton;
class IMemAPI;
class QFile;
class QFrame;
class StateDisplayWidget;

class PatchList : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInputRows = 64;
    static constexpr int kOutputRows = 43;

    // A null name gives the object name "PatchList".
    explicit PatchList(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~PatchList() override;

    // The memory API the rows are bound to; null here, the window answers
    // its own.
    virtual IMemAPI* memapi() const;
    // The answer of the overwrite question for a file of the table: 1 Yes,
    // 2 Yes to All, 3 No, 0 Cancel (or the dialog closed).
    virtual int saveConfirmation(QString folder, int type);
    // Writes the memory API's text of the type's kind to the file's path
    // through a temporary file that replaces the old file only when all was
    // written. 0 when written; else -1, and the file with the reason joins
    // the files the export names in its one message.
    virtual int writeCSVFile(int type, QFile& file);

    // Reads the files of the table from the folder; one message names every
    // present file that could not be used.
    void loadCSVFile(const QString& folder);
    // Writes the files of the table into the folder, asking before each
    // overwrite; one message names every file that could not be written.
    void saveCSVFile(const QString& folder);

    // The folders of the last completed choices; null before any.
    QString lastExportFolder() const { return m_lastExportFolder; }
    QString lastImportFolder() const { return m_lastImportFolder; }

    QFrame* Base;
    QFrame* btnFrame;
    COnOffButton* importButton;
    COnOffButton* exportButton;
    StateDisplayWidget* dispVsc;
    QFrame* inputFrame;
    QFrame* outputFrame;
    QWidget* inputGroup = nullptr;
    QWidget* outputGroup = nullptr;

    // The cells, in row order (not owned: children of the groups).
    const QList<QWidget*>& inputRows() const { return m_inputRows; }
    const QList<QWidget*>& outputRows() const { return m_outputRows; }

public slots:
    virtual void inWidgetCreated(QWidget* cell);
    virtual void outWidgetCreated(QWidget* cell);
    // Finishes the pop-ups once the memory API is known.
    virtual void postInitialize();
    virtual void importEvent();
    virtual void exportEvent();
    // Relabels the input rows for the pair mode (0 plain, else paired).
    virtual void handle_VerticalChange(int mode);

protected slots:
    virtual void languageChange();

private:
    void init();
    // The folder the user picks, starting in the first of the two folders
    // that exists; null when the chooser was cancelled.
    QString chooseFolder(bool import);
    // The message naming the files the export could not write, if any.
    void reportNotSaved();

    QList<QWidget*> m_inputRows;
    QList<QWidget*> m_outputRows;
    QString m_lastExportFolder;
    QString m_lastImportFolder;
    // The files the running export could not write, and why.
    QStringList m_notSaved;
    QStringList m_notSavedWhy;
    bool m_popupsFinished = false;
};
