#pragma once
// The dialog in which the user names a document file to write. A document
// file always ends with its kind's extension, which is added to a name typed
// without it (also to one with another suffix: "a1.txt" is written as
// "a1.txt.VTE"); a name that ends with it in other letters ("show.vte") is
// written as it was typed, so that a file picked from the list is the file
// replaced. A name that is only the extension, or only blanks with it or
// without, is refused as an empty one is: Save is not offered for it. The
// question before an existing file is replaced is asked by this dialog,
// about that very name, so that a name typed without the extension cannot
// replace a file unasked; No leaves the user in the dialog.

#include <QFileDialog>
#include <QString>

namespace NS_Utilities {

// The name a file chosen as path is written under: path itself when it ends
// with the extension (in any case), else path with the extension added.
QString withExtension(const QString& path, const QString& extension);

class SaveFileDialog : public QFileDialog {
public:
    // start: the folder to open in, or a file to offer; filter: the name
    // filter shown; extension: with its dot (".VTE").
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                   const QString& extension);

    // The name to write after the dialog was accepted (with the extension);
    // empty when it was cancelled.
    QString chosenPath() const;

    // Runs the dialog: the name to write, or empty when cancelled.
    static QString choose(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                          const QString& extension);

protected:
    void accept() override;

private:
    // Whether the file name of path is blank, or blanks and the extension.
    bool namesNothing(const QString& path) const;

    QString m_extension;
};

} // namespace NS_Utilities
