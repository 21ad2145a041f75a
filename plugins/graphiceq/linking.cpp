/*
 * Builds the linking form: four push buttons in a grid inside a group box, captions set by
 * languageChange and a size fixed by init. Each choosing button stores its action through choose
 * and accepts the dialog. Cancel rejects it and leaves kNone.
 */
#include "plugins/graphiceq/linking.h"

#include "plugins/common/consolefont.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 11;
constexpr int kSpacing = 6;
constexpr int kFontPixels = 11;

} // namespace

Linking::Linking(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    // Without a name the object is called Linking.
    setObjectName(QString::fromLatin1(name ? name : "Linking"));
    setModal(modal);
    setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 3"), kFontPixels));

    LinkingLayout = new QGridLayout(this);
    LinkingLayout->setObjectName(QStringLiteral("LinkingLayout"));
    LinkingLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    LinkingLayout->setSpacing(kSpacing);

    groupBox1 = new QGroupBox(this);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    auto* column = new QVBoxLayout(groupBox1);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    auto* inner = new QGridLayout;
    inner->setAlignment(Qt::AlignTop);
    column->addLayout(inner);

    auto button = [this](const char* objectName) {
        auto* b = new QPushButton(groupBox1);
        b->setObjectName(QString::fromLatin1(objectName));
        return b;
    };
    left2right_button = button("left2right_button");
    right2left_button = button("right2left_button");
    resetBoth_button = button("resetBoth_button");
    cancel_button = button("cancel_button");
    inner->addWidget(left2right_button, 0, 0);
    inner->addWidget(right2left_button, 1, 0);
    inner->addWidget(resetBoth_button, 2, 0);
    // The spacer fills rows 1 and 2 of column 1, which keeps Cancel to the right of Reset Both.
    inner->addItem(new QSpacerItem(71, 19, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1, 2, 1);
    inner->addWidget(cancel_button, 2, 2);
    LinkingLayout->addWidget(groupBox1, 0, 0);

    languageChange();
    adjustSize();

    connect(cancel_button, SIGNAL(clicked()), this, SLOT(reject()));
    connect(left2right_button, SIGNAL(clicked()), this, SLOT(setLeft2Right()));
    connect(right2left_button, SIGNAL(clicked()), this, SLOT(setRight2Left()));
    connect(resetBoth_button, SIGNAL(clicked()), this, SLOT(setResetBoth()));
    init();
}

Linking::~Linking() = default;

void Linking::languageChange()
{
    setWindowTitle(tr("GEQ LINKING"));
    groupBox1->setTitle(tr("Make Link?"));
    // The %1 and %2 placeholders stay in these captions until the caller fills them with the
    // pair's unit names. The reversed order makes the second button read from the second unit to
    // the first.
    left2right_button->setText(tr("%1 -> %2"));
    right2left_button->setText(tr("%2 -> %1"));
    resetBoth_button->setText(tr("Reset Both"));
    cancel_button->setText(tr("Cancel"));
}

void Linking::init()
{
    m_action = kNone;
    // The size that adjustSize reached before init is the one that becomes fixed.
    setFixedSize(size());
    LinkingLayout->setSizeConstraint(QLayout::SetFixedSize);
}

void Linking::choose(Action action)
{
    // The action is stored before accept, so a caller reading actionKind after the modal run sees
    // it.
    m_action = action;
    accept();
}

void Linking::setLeft2Right()
{
    choose(kLeftToRight);
}

void Linking::setRight2Left()
{
    choose(kRightToLeft);
}

void Linking::setResetBoth()
{
    choose(kResetBoth);
}
