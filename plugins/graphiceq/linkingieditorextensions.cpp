/*
 * Runs the linking dialog for one GEQ unit as a host editor. EX_postInitialize stores the memory
 * interface. EX_execute pairs the unit with its neighbour and either asks whether to break an
 * existing link or runs the dialog to make one. It writes the link value to both units through two
 * notifiers, and for a new link copies the page selection or resets the first unit through Writer.
 * The dialog is scheduled for deletion once the run ends.
 */
#include "plugins/graphiceq/linkingieditorextensions.h"

#include "mixwidgets/controls/questionbox.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "platform/deskutil/nsutilities.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

// The GEQ element, looked up by name once.
IMemAPI::TSymbolQuery geqSymbol[2] = {{"kGEQ", -1, -1}, {nullptr, -1, -1}};

// The page-selection element, which Writer::copyPage reads and writes at parameter 0.
constexpr short kGeqPeq = 114; // kPeqSelected, parameter 0
constexpr short kGEQOn = 1;
// Parameters of the GEQ element that Writer::reset writes.
constexpr short kGEQFlat = 2;
constexpr short kGEQLimitType = 3;
constexpr short kPEQ = 116;
constexpr short kFirstPEQParameter = 1;
constexpr short kLastPEQParameter = 42;

// The toolkit's customised dialog frame with a title and a system menu.
constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

// Every write carries the dirty flags taken once at construction and is posted to the console;
// unit numbers are narrowed to short.
class Writer {
public:
    Writer(IMemAPI& api, short geq)
        : m_api(api)
        , m_geq(geq)
        , m_dirty(api.MAPI_dirtyAllFlags(nullptr))
    {
    }
    int read(short element, short parameter, int unit) const
    {
        return m_api.MAPI_getIndParam(element, parameter, static_cast<short>(unit), false, nullptr);
    }
    void write(short element, short parameter, int unit, int value) const
    {
        m_api.MAPI_setIndParam(element, parameter, static_cast<short>(unit), value, m_dirty, IMemAPI::ePostToConsole);
    }
    // The page selection of the source unit copied to the destination.
    void copyPage(int from, int to) const { write(kGeqPeq, 0, to, read(kGeqPeq, 0, from)); }
    // GEQ off and flat at its widest range, every PEQ parameter at its
    // default.
    void reset(int unit) const
    {
        // The order is: GEQ off, flat set, limit type 0, then each PEQ parameter from 1 to 42 set
        // to the default the memory interface reports for that unit.
        write(m_geq, kGEQOn, unit, 0);
        write(m_geq, kGEQFlat, unit, 1);
        write(m_geq, kGEQLimitType, unit, 0);
        for (short p = kFirstPEQParameter; p <= kLastPEQParameter; ++p)
            write(kPEQ, p, unit, m_api.MAPI_getIndParamDefault(kPEQ, p, static_cast<short>(unit), false, nullptr));
    }

private:
    IMemAPI& m_api;
    short m_geq;
    unsigned int m_dirty;
};

} // namespace

LinkingIEditorExtensions::LinkingIEditorExtensions(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : Linking(parent, name, true, fl | kDialogFrame)
    , CStatelessWindowExtensions(this, nullptr, kFailure)
{
}

LinkingIEditorExtensions::~LinkingIEditorExtensions() = default;

HResult LinkingIEditorExtensions::EX_postInitialize(IMemAPI* api)
{
    // A null interface is stored too; EX_execute then only schedules the dialog's deletion.
    m_api = api;
    return kOk;
}

HResult LinkingIEditorExtensions::EX_module(IGenericEditorPluginInterface** out)
{
    // This editor offers no module.
    if (out)
        *out = nullptr;
    return kFailure;
}

HResult LinkingIEditorExtensions::EX_execute()
{
    // self tells whether the dialog still exists after the nested event loops below.
    const QPointer<LinkingIEditorExtensions> self(this);
    // The dialog goes after its run (step by step below), not when it
    // closes: its choice is read after the modal run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The two link notifiers belong to this run, whatever becomes of the
    // dialog meanwhile.
    std::unique_ptr<CSimpleNotifier> firstLink;
    std::unique_ptr<CSimpleNotifier> secondLink;
    IMemAPI* api = m_api;
    // Nothing runs without a memory interface or off the main thread.
    if (api && NS_Utilities::mainThreadRunning()) {
        api->MAPI_translateSymbolicNames(geqSymbol);
        // There are no units when the GEQ symbol is not found, so every unit fails the range
        // check.
        const int units = geqSymbol[0].element >= 0 ? api->MAPI_getNumChannels(geqSymbol[0].element, nullptr) : 0;
        const int unit = static_cast<short>(m_channel);
        if (unit >= 0 && unit < units) {
            // Clearing the lowest bit gives the pair. Unit 5 gives first 4 and second 5, named
            // GEQ5 and GEQ6, and its link value is 4 / 2 + 1 = 3.
            const int first = unit & ~1;
            const int second = first + 1;
            const QString firstName = QStringLiteral("GEQ%1").arg(first + 1);
            const QString secondName = QStringLiteral("GEQ%1").arg(first + 2);
            // The placeholders take the names, so the captions become "GEQ5 -> GEQ6" and "GEQ6 ->
            // GEQ5".
            left2right_button->setText(left2right_button->text().arg(firstName, secondName));
            right2left_button->setText(right2left_button->text().arg(firstName, secondName));

            firstLink = std::make_unique<CSimpleNotifier>();
            secondLink = std::make_unique<CSimpleNotifier>();
            firstLink->setNamedAddress(m_address);
            secondLink->setNamedAddress(m_address);
            api->MAPI_assignServerChannel(firstLink.get(), first);
            api->MAPI_assignServerChannel(secondLink.get(), second);
            // The pair counts as linked when the first unit's link value is not 0.
            const bool linked = firstLink->getValue() != 0;

            bool breakLink = false;
            int result = QDialog::Rejected;
            if (linked) {
                // Closed as No when the dialog is rejected meanwhile (the
                // editor's selected GEQ changed).
                breakLink = NS_Utilities::askQuestionClosedBy(
                    parentWidget(), tr("CONFIRMATION"), tr("Break Link? (%1-%2)").arg(firstName, secondName), this,
                    SIGNAL(rejected()));
            } else {
                result = exec();
            }
            // After the nested runs the dialog may be gone, and then nothing is written.
            if (self) {
                if (linked) {
                    if (breakLink) {
                        firstLink->setValue(0);
                        secondLink->setValue(0);
                    }
                } else if (result == QDialog::Accepted) {
                    const int pair = first / 2 + 1;
                    const Writer writer(*api, geqSymbol[0].element);
                    // Undo buffers are flushed before the pair is rewritten.
                    api->MAPI_flushUndoBuffers();
                    switch (actionKind()) {
                    case kLeftToRight:
                        // The page selection follows the source unit, and the source's link value
                        // is written first.
                        writer.copyPage(first, second);
                        firstLink->setValue(pair);
                        secondLink->setValue(pair);
                        break;
                    case kRightToLeft:
                        writer.copyPage(second, first);
                        secondLink->setValue(pair);
                        firstLink->setValue(pair);
                        break;
                    case kResetBoth:
                        // unit ^ 1 is the partner, so from unit 5 the page of 5 is copied to 4.
                        // Then both units are linked and the pair's first unit is reset.
                        writer.copyPage(unit, unit ^ 1);
                        firstLink->setValue(pair);
                        secondLink->setValue(pair);
                        writer.reset(first);
                        break;
                    default:
                        break;
                    }
                }
            }
        }
    }
    // The notifiers are destroyed before the dialog is scheduled for deletion, which happens only
    // if it still exists.
    firstLink.reset();
    secondLink.reset();
    if (self)
        self->deleteLater();
    return kOk;
}
