#pragma once
// The console's fonts for the editor forms. A form names one of the
// console's own faces ("Tolvane Dot Font 1", "Tolvane Dot Font 3",
// "Tolvane Big Font") and a size; where the face is not installed the text
// falls back to DejaVu Sans. The size is the form's number taken as pixels
// (the forms were drawn where a point was a pixel), corrected for the
// platform.

#include <QFont>
#include <QString>

namespace NS_Form {

// The named console face at the size, falling back to DejaVu Sans.
QFont consoleFont(const QString& family, int size, bool bold = false);

} // namespace NS_Form
