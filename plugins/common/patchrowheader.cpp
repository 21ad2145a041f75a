#include "plugins/common/patchrowheader.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "plugins/common/patchlabels.h"

#include <QFrame>
#include <QPalette>

namespace {

// Both kinds alike.
const QColor kLabelBackground(31, 32, 42);
const QColor kNameText(0, 255, 0);
const QColor kNameBackground(30, 20, 49);
constexpr int kLabelWidth = 57;
constexpr QRect kNameField(59, 0, 63, 12); // the cell clips its last two pixels
constexpr int kShortNameLength = 4;
constexpr int kOutputChannelBase = 64;     // MIX 1 among the channels of the name fields

const CPatchRowHeader::TKind kInputRows {"baseFrameIn", true, 0, QColor(167, 207, 211), 0, QColor(), false};
// The seven fixed sources from row 37 on are written in white.
const CPatchRowHeader::TKind kOutputRows {
    "baseFrameOut", false, kOutputChannelBase, QColor(255, 150, 0), 37, QColor(255, 255, 255), true};

} // namespace

CPatchRowHeader::CPatchRowHeader(QObject* parent, IMemAPI* api, const TKind& kind)
    : CGridLayout(parent)
    , m_kind(kind)
    , m_api(api)
{
}

CPatchRowHeader::~CPatchRowHeader()
{
    m_waiting.clear();
}

int CPatchRowHeader::channelOfRow(int row) const
{
    return m_kind.firstChannel + row - 1;
}

QColor CPatchRowHeader::labelTextColour(int row) const
{
    return m_kind.firstOtherTextRow > 0 && row >= m_kind.firstOtherTextRow ? m_kind.otherText : m_kind.labelText;
}

QWidget* CPatchRowHeader::createWidget(QWidget* parent, QPoint& position, int row, int)
{
    // No fill of its own: the cell shows the header picture behind it.
    auto* cell = new QFrame(parent);
    cell->setObjectName(QLatin1String(m_kind.frameName));
    cell->setGeometry(QRect(position, QSize(kCellWidth, kCellHeight)));
    cell->setFrameShape(QFrame::NoFrame);
    cell->setFrameShadow(QFrame::Plain);
    cell->setLineWidth(0);

    auto* label = new CLabelDisplay(cell, "chDisplay");
    label->setGeometry(0, 0, kLabelWidth, kCellHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setText(NSPatchCommon::setChannelLabel(nullptr, m_kind.input, static_cast<signed char>(row), false));
    NSPatchCommon::setRowHeaderColour(label, labelTextColour(row), kLabelBackground, false);

    auto* name = new CNameEditor(cell, "nameEditor");
    name->setGeometry(kNameField);
    QPalette colours = name->palette();
    colours.setColor(QPalette::Text, kNameText);
    colours.setColor(QPalette::Base, kNameBackground);
    name->setPalette(colours);
    name->setMaxLength(kShortNameLength);
    name->setFrame(false);
    name->setAlignment(Qt::AlignCenter);
    name->setFocusPolicy(Qt::ClickFocus);
    // The output kind keeps the drag of selected text that line edits
    // used to start by default; the input kind switches it off.
    name->setDragEnabled(m_kind.nameDragEnabled);

    if (m_api)
        NSPatchCommon::name_edit_helper(name, channelOfRow(row), m_api);
    else
        m_waiting.append({name, row});

    if (row % 4 == 0)
        position.ry() += kGapAfterFourRows;
    return cell;
}

void CPatchRowHeader::postInitialise(IMemAPI* api)
{
    if (!api || api == m_api)
        return;
    m_api = api;
    // The list stays: another memory API binds the same fields again (each
    // binding replaces the field's earlier one).
    for (const TWaiting& waiting : std::as_const(m_waiting))
        if (waiting.field)
            NSPatchCommon::name_edit_helper(waiting.field, channelOfRow(waiting.row), api);
}

inputPatchRowHeader::inputPatchRowHeader(QObject* parent, IMemAPI* api)
    : CPatchRowHeader(parent, api, kInputRows)
{
}

outputPatchRowHeader::outputPatchRowHeader(QObject* parent, IMemAPI* api)
    : CPatchRowHeader(parent, api, kOutputRows)
{
}
