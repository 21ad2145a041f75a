/*
 * Turns a kilohertz text into whole hertz before editing: "1.25kHz" reads 1.25, and times 1000
 * gives "1250" with the format "%.0f".
 */
#include "plugins/common/eqfreqedittextpreprocessor.h"

void EqFreqEditTextPreprocessor::preprocess(QString& text, QString& format) const
{
    const qsizetype unit = text.indexOf(QLatin1String("kHz"), 0, Qt::CaseSensitive);
    if (unit < 0)
        return;
    const double hertz = text.left(unit).toDouble() * 1000.0;
    format = QStringLiteral("%.0f");
    text = QString::asprintf("%.0f", hertz);
}
