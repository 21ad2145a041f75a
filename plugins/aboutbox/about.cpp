/*
 * Builds the fixed-size about dialog with two grey labels at fixed rectangles. languageChange sets
 * their texts as unfilled %1/%2 formats for the add-on to complete, and a mouse press anywhere
 * closes the dialog.
 */
#include "plugins/aboutbox/about.h"

#include "plugins/common/formbuilder.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

const QColor kTextColour(153, 153, 153);
constexpr int kPointSize = 8;
// The two rectangles stack with no gap: the version label ends at y 221, where the notice label
// begins.
constexpr QRect kVersionLabel(35, 188, 355, 33);
constexpr QRect kNoticeLabel(35, 221, 355, 26);

QLabel* greyLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = NS_Form::namedChild<QLabel>(parent, name);
    label->setGeometry(geometry);
    NS_Form::setTextColour(label, kTextColour);
    NS_Form::setDotFont(label, kPointSize);
    // A press on a label closes the dialog as a press on the background does.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

About::About(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("About"));
    setModal(modal);
    setFixedSize(kSize);
    setFocusPolicy(Qt::TabFocus);

    VersionTextLabel = greyLabel(this, "VersionTextLabel", kVersionLabel);
    CopyrightTextLabel = greyLabel(this, "CopyrightTextLabel", kNoticeLabel);
    CopyrightTextLabel->setTextFormat(Qt::RichText);
    CopyrightTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CopyrightTextLabel->setWordWrap(true);

    languageChange();
    resize(kSize.expandedTo(minimumSizeHint()));
    init();
}

About::~About() = default;

void About::init()
{
}

void About::About_destroyed(QObject*)
{
}

void About::newFunction()
{
}

void About::languageChange()
{
    // The placeholders are left open: AboutAddOn fills %1 with the module name and the version
    // label's %2 with the version.
    setWindowTitle(tr("About %1 Editor"));
    VersionTextLabel->setText(tr("Vantrell %1 Editor V%2"));
    CopyrightTextLabel->setText(tr("Copyright &copy; %1 the RX8CV2 Editor developers."));
}

void About::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted so it goes no further than the dialog that it closes.
    event->accept();
    close();
}
