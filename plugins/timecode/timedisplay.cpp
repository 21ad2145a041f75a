/*
 * Builds the time-code counter form: a CTimeDisplay alone in a fixed-size grid with no margins.
 * The constructor sets its colours and font, and languageChange binds it to its address. After the
 * layout is activated, the window is pinned to the display's size, which sizeHint also reports.
 */
#include "plugins/timecode/timedisplay.h"

#include "mixwidgets/meters/ctimedisplay.h"

#include <QGridLayout>

namespace {

const QSize kInitialSize(354, 56);

} // namespace

TimeDisplay::TimeDisplay(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("TimeDisplay"));

    TimeDisplayLayout = new QGridLayout(this);
    TimeDisplayLayout->setObjectName(QStringLiteral("TimeDisplayLayout"));
    TimeDisplayLayout->setContentsMargins(0, 0, 0, 0);
    TimeDisplayLayout->setSpacing(0);
    TimeDisplayLayout->setSizeConstraint(QLayout::SetFixedSize);

    timedisplay = new CTimeDisplay(this, "timedisplay");
    timedisplay->setObjectName(QStringLiteral("timedisplay"));
    QPalette colours = timedisplay->palette();
    colours.setColor(timedisplay->foregroundRole(), QColor(0, 255, 0));
    colours.setColor(timedisplay->backgroundRole(), QColor(0, 0, 0));
    timedisplay->setPalette(colours);
    QFont font = timedisplay->font();
    font.setPointSize(kPointSize);
    timedisplay->setFont(font);
    TimeDisplayLayout->addWidget(timedisplay, 0, 0);

    languageChange();
    // The form starts at no less than 354 by 56 in each direction; a minimum hint of 400 by 50
    // gives 400 by 56.
    resize(kInitialSize.expandedTo(minimumSizeHint()));
    // The fixed layout gives the form the display's size hint now, so that
    // the window has its own size before it is first shown.
    TimeDisplayLayout->activate();
    init();
}

TimeDisplay::~TimeDisplay() = default;

IMemAPI* TimeDisplay::memapi() const
{
    // No binding is kept here, so callers always get null.
    return nullptr;
}

void TimeDisplay::languageChange()
{
    setWindowTitle(tr("Timecode Counter"));
    timedisplay->setNamedAddress(tr("00kSetupLocTimeMMC"));
}

void TimeDisplay::init()
{
    if (timedisplay)
        setFixedSize(timedisplay->size());
}

QSize TimeDisplay::sizeHint() const
{
    // Falls back to QWidget's hint only while there is no display.
    return timedisplay ? timedisplay->size() : QWidget::sizeHint();
}
