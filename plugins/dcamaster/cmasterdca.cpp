/*
 * Builds one DCA master strip and wires its controls. buildForm fixes the strip's size, puts a
 * background picture frame and an inner panel into a grid layout, and places each control by name
 * from DcaLayout::kPlaces. languageChange gives the mute, cue, nominal lamp and fader their named
 * addresses. The constructor then links the fader and its level field in both directions. init
 * attaches the short-name observer and a recall-safe notifier that drives the recall-safe lamp;
 * every one of these steps uses members that buildForm must create first.
 */
#include "plugins/dcamaster/cmasterdca.h"

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tnameobserver.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/stripform.h"
#include "plugins/dcamaster/cmasterdcalayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>

namespace {

const QColor kFieldGround(48, 48, 112);
const QColor kNameText(255, 255, 0);
const QColor kLevelText(165, 207, 211);

// The fader value of the nominal level (0 dB).
constexpr int kNominalLevel = 823;

} // namespace

// buildForm must run first: languageChange, both connections and init all use the widgets it
// creates.
CMasterDCA::CMasterDCA(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "CMasterDCA"));
    buildForm();
    languageChange();
    // The fader's text goes to the level field, and a number typed in the field comes back through
    // acceptNum, so each side follows the other.
    connect(fadFader, SIGNAL(textualValueChange(const QString&)), lblFader, SLOT(setText(const QString&)));
    connect(lblFader, SIGNAL(valueChanged(double)), fadFader, SLOT(acceptNum(double)));
    init();
}

CMasterDCA::~CMasterDCA() = default;

template <class Widget>
Widget* CMasterDCA::place(const char* name)
{
    // Each widget is created on frame190 with the geometry of the kPlaces entry that has the same
    // name.
    return NS_StripForm::place<Widget>(frame190, DcaLayout::kPlaces, name);
}

void CMasterDCA::buildForm()
{
    // Equal minimum and maximum sizes pin the strip at 39x263.
    setMinimumSize(DcaLayout::kStripWidth, DcaLayout::kStripHeight);
    setMaximumSize(DcaLayout::kStripWidth, DcaLayout::kStripHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    NS_Form::setDotFont(this, 8);

    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("CMasterDCALayout"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    frame190 = NS_Form::pictureFrame(this, "frame190", "rx8c_mdca_mstr_bgnd_strip.png",
                                     QSize(DcaLayout::kStripWidth, DcaLayout::kStripHeight));
    m_layout->addWidget(frame190, 0, 0);
    frmMain = NS_Form::pictureFrame(frame190, "frmMain", "rx8c_mdca_mstr_bak_dca.png",
                                    QSize(DcaLayout::kPanelWidth, DcaLayout::kPanelHeight));
    // Moving the 37x261 panel to (1, 1) leaves a one-pixel border on every side: 37 + 2 = 39 and
    // 261 + 2 = 263.
    frmMain->move(1, 1);

    hotTitle = place<CHotspotLabel>("hotTitle");
    NS_Form::setTextColour(hotTitle, Qt::white);
    hotTitle->setAlignment(Qt::AlignCenter);
    hotTitle->setProperty("combinedImage", NS_Form::picture("rx8c_mdca_mstr_bak_dca.png"));
    // The hotspot covers the whole title label.
    hotTitle->setHotSpot(hotTitle->rect());
    onofMute = place<COnOffButton>("onofMute");
    NS_StripForm::setPictureButton(onofMute, "rx8c_mdca_mstr_nsw_mute.png", 3);
    edName = place<CNameEditor>("edName");
    NS_Form::setColours(edName, kNameText, kFieldGround);
    // The short name holds at most 4 characters.
    edName->setMaxLength(4);
    edName->setAlignment(Qt::AlignHCenter);
    edName->setFrame(false);
    edName->setDragEnabled(false);
    edName->setAcceptDrops(false);
    edName->setFocusPolicy(Qt::StrongFocus);
    cOnOffButton14 = place<COnOffButton>("cOnOffButton14");
    NS_StripForm::setPictureButton(cOnOffButton14, "rx8c_mdca_mstr_nsw_cue.png", 3);
    NominalDisplay = place<StateDisplayWidget>("NominalDisplay");
    NominalDisplay->setBooleanLogic(true);
    NominalDisplay->setCmpValue(kNominalLevel);
    NominalDisplay->setCombinedImage(NS_Form::picture("rx8c_mdca_mstr_dca_nominal.png"));
    NominalDisplay->setnSubImages(2);
    RecallSafePixmap = place<StateDisplayWidget>("RecallSafePixmap");
    RecallSafePixmap->setCombinedImage(NS_Form::picture("rx8c_mdca_mstr_dca_recal_safe.png"));
    RecallSafePixmap->setnSubImages(2);
    fadFader = place<CFader>("fadFader");
    fadFader->setFocusPolicy(Qt::ClickFocus);
    fadFader->setFlipValues(true);
    fadFader->setTableId(3);
    fadFader->setThumbImage(NS_Form::picture("rx8c_mdca_mstr_fdr_level.png"));
    // Until bound it holds no level, so that a DCA at -inf shows its text too.
    NS_StripForm::setUnboundRange(fadFader);
    lblFader = place<CLabelDisplay>("lblFader");
    NS_StripForm::setValueField(lblFader, kLevelText, kFieldGround, true);
    NS_StripForm::setNarrowLevelFont(lblFader);
    // Typed values are formatted with two decimals; for example, -3.5 is edited as -3.50.
    lblFader->setEditFormat(QStringLiteral("%.2f"));
}

void CMasterDCA::languageChange()
{
    setWindowTitle(tr("Form1"));
    // Named addresses are not texts: they never pass through translation.
    onofMute->setNamedAddress(QStringLiteral("FEkDCAMute/kDCAMuteOn"));
    cOnOffButton14->setNamedAddress(QStringLiteral("FEkSetupCueDCA/kCueOn"));
    // The lamp and the fader share one address.
    NominalDisplay->setNamedAddress(QStringLiteral("FEkDCAFader/kFader"));
    fadFader->setNamedAddress(QStringLiteral("FEkDCAFader/kFader"));
}

void CMasterDCA::init()
{
    // Binds edName to the DCA's short name.
    TNameObserver::CreateAndConnect(edName, QStringLiteral("FEkDCAName/kNameShort"), false);
    // The notifier has no widget of its own; its valueChanged carries the recall-safe value to
    // handle_safeRecallLogic.
    m_recallSafe = new CSimpleNotifier(this, "recallSafeNotifier");
    m_recallSafe->setNamedAddress(QStringLiteral("FEkSetupRecallSafeDCA/kRecallSafeOn"));
    connect(m_recallSafe, SIGNAL(valueChanged(int)), this, SLOT(handle_safeRecallLogic(int)));
}

int CMasterDCA::modifyOverride(int, bool show, unsigned int) const
{
    // The layer and the mask are ignored: the result is 1 when show is set and 0 otherwise.
    return show ? 1 : 0;
}

void CMasterDCA::setLayerNumber(int number)
{
    // For example, number 3 gives "DCA3".
    hotTitle->setText(QStringLiteral("DCA") + QString::number(number));
}

void CMasterDCA::handle_safeRecallLogic(int value)
{
    // The value is passed to the lamp unchanged, which picks the lamp's sub-image.
    RecallSafePixmap->setValue(value);
}
