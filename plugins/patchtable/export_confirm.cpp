/*
 * Builds the overwrite question dialog in code: a warning picture and a plain-text question side
 * by side, above a row of four fixed-size buttons. The buttons share one QButtonGroup whose ids
 * are the Answer values, and its idClicked signal is connected to done(), so a press closes the
 * dialog with that button's answer as the result. After languageChange() sets the texts, init()
 * fixes the dialog's size, and setQuestion() refits it each time the question changes.
 */
#include "plugins/patchtable/export_confirm.h"

#include "plugins/common/formbuilder.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kWarningPicture(40, 39);
constexpr QSize kButton(100, 20);
constexpr QSize kSmallest(534, 99);

} // namespace

export_confirm::export_confirm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("export_confirm"));
    setModal(modal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    pixmapLabel = new QLabel(this);
    pixmapLabel->setObjectName(QStringLiteral("pixmapLabel"));
    pixmapLabel->setFixedSize(kWarningPicture);
    pixmapLabel->setScaledContents(true);
    pixmapLabel->setPixmap(NS_Form::picture("rx8c_ptch_warn.png"));
    top->addWidget(pixmapLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    warning_text = new QLabel(this);
    warning_text->setObjectName(QStringLiteral("warning_text"));
    warning_text->setScaledContents(true);
    warning_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    warning_text->setTextFormat(Qt::PlainText);
    top->addWidget(warning_text, 1);
    layout->addLayout(top);

    buttonGroup = new QWidget(this);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    auto* row = new QHBoxLayout(buttonGroup);
    row->setContentsMargins(0, 0, 0, 0);
    buttons = new QButtonGroup(buttonGroup);
    // One entry per button: the member pointer lets the loop store each new button in its named
    // member so languageChange() can reach it, and only Yes and Yes to All are auto-default.
    const struct {
        QPushButton* export_confirm::*member;
        const char* name;
        Answer id;
        bool autoDefault;
    } kButtons[] = {
        {&export_confirm::y_button, "y_button", Yes, true},
        {&export_confirm::y2a_button, "y2a_button", YesToAll, true},
        {&export_confirm::n_button, "n_button", No, false},
        {&export_confirm::c_button, "c_button", Cancel, false},
    };
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(buttonGroup);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFixedSize(kButton);
        button->setAutoDefault(b.autoDefault);
        buttons->addButton(button, b.id);
        row->addWidget(button);
        this->*b.member = button;
    }
    layout->addWidget(buttonGroup);
    connect(buttons, &QButtonGroup::idClicked, this, &QDialog::done);

    languageChange();
    init();
}

export_confirm::~export_confirm() = default;

void export_confirm::init()
{
    fitSize();
}

void export_confirm::fitSize()
{
    // The size is fixed, not a minimum, so a long question widens the dialog and a later shorter
    // one shrinks it again: a layout hint of 600 x 90 gives 600 x 99.
    setFixedSize(layout()->sizeHint().expandedTo(kSmallest));
}

void export_confirm::setQuestion(const QString& text)
{
    warning_text->setText(text);
    fitSize();
}

void export_confirm::languageChange()
{
    setWindowTitle(tr("File already exists"));
    y_button->setText(tr("Yes"));
    y2a_button->setText(tr("Yes to All"));
    n_button->setText(tr("No"));
    c_button->setText(tr("Cancel"));
}
