// The System Setup dialog against a test memory API, the host's real
// preference store and a MIDI proxy and port listing of the test's own: what
// it shows from the store, what OK, Cancel and "Set Default" store and
// apply, and the faults of the port lists that it mends.

#include "tests/plugins/setup/setuptestsupport.h"

#include "platform/host/defaultpreferences.h"
#include "plugins/setup/colorlistboxitem.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace SetupTest;

QString braces(const QUuid& id)
{
    return id.toString(QUuid::WithBraces);
}

const QUuid kAbsent {0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};

void clickOk(SystemSetupIEditorExtensions& d)
{
    d.okButton()->click();
}

void clickCancel(SystemSetupIEditorExtensions& d)
{
    d.cancelButton()->click();
}

// Each case starts a fresh fixture, stores a device number, reads which radio button is on and
// stores again through OK. For example, {9, 0, 0}: 9 matches none of the eight buttons, so button
// 0 shows and OK stores 0. Unset and -1 end the same way.
TEST(SystemSetupDialog, DeviceIdShowsTheStoredNumberAndOkStoresTheButtonsNumber)
{
    // Case columns: the value put in the store before opening, the expected checked button id, and
    // the value the store must hold once OK is clicked.
    struct Case {
        QVariant stored;
        int shown; // the index of the radio button that is on
        int storedAfterOk;
    };
    const Case cases[] = {{5, 5, 5}, {9, 0, 0}, {QVariant(), 0, 0}, {-1, 0, 0}, {7, 7, 7}};
    for (const Case& c : cases) {
        // A new fixture per case, so that one case's stored number cannot carry into the next.
        Fixture f;
        f.store.PQ_setValue(Pref::DeviceNumber, c.stored);
        f.open();
        int shown = -1;
        f.run([&shown](SystemSetupIEditorExtensions& d) {
            // Read before OK, because OK ends the run and the dialog may then be gone.
            shown = d.deviceIds()->checkedId();
            clickOk(d);
        });
        // The stored value is streamed so that a failure names its case.
        EXPECT_EQ(shown, c.shown) << c.stored.toString().toStdString();
        EXPECT_EQ(f.store.PQ_value(Pref::DeviceNumber), QVariant(c.storedAfterOk)) << c.stored.toString().toStdString();
    }

    // "3" stores 2.
    Fixture f;
    f.open();
    f.run([](SystemSetupIEditorExtensions& d) {
        d.findChild<QRadioButton*>(QStringLiteral("radio_3"))->click();
        clickOk(d);
    });
    EXPECT_EQ(f.store.PQ_value(Pref::DeviceNumber), QVariant(2));
}

// The transport's names end in a tag that the lists drop. The proxy's own ports follow the
// transport's ports in both lists, and index 0 is always "Not Assigned". Choosing index 2 picks
// "Synth B " for input and "Own pair" for output. OK then stores those picks and hands them to the
// proxy.
TEST(SystemSetupDialog, PortListsShowTheTransportsPortsWithoutTagsAndOkStoresTheChoice)
{
    Fixture f;
    // The space before the tag survives, so the second entry shows as "Synth B " with its trailing
    // blank.
    f.source.inputs = {QStringLiteral("Synth A<[Inp]>"), QStringLiteral("Synth B <[Inp]>")};
    f.source.outputs = {QStringLiteral("Synth A<[Out]>")};
    // The proxy offers one own port under a fixed identifier. It appears last in both lists.
    f.proxy.own = {{QUuid(0x4E1C9A70, 0x3B55, 0x4C8E, 0xA2, 0xD1, 0x7F, 0x0B, 0x6C, 0x3E, 0x9D, 0x24),
                    QStringLiteral("Own pair")}};
    f.open();
    QStringList inputs, outputs;
    int currentInput = -1;
    f.run([&](SystemSetupIEditorExtensions& d) {
        inputs = items(*d.inputPorts());
        outputs = items(*d.outputPorts());
        // Nothing is stored yet, so the list starts on "Not Assigned".
        currentInput = d.inputPorts()->currentIndex();
        d.inputPorts()->setCurrentIndex(2);
        d.outputPorts()->setCurrentIndex(2);
        clickOk(d);
    });
    EXPECT_EQ(inputs, (QStringList {"Not Assigned", "Synth A", "Synth B ", "Own pair"}));
    EXPECT_EQ(outputs, (QStringList {"Not Assigned", "Synth A", "Own pair"}));
    EXPECT_EQ(currentInput, 0);
    // The identifier in braces, the name with its tag.
    EXPECT_EQ(f.store.PQ_value(Pref::InputPort).toString(), braces(TMIDITransport::portUuid(f.source.inputs[1])));
    EXPECT_EQ(f.store.PQ_value(Pref::InputPortName).toString(), QStringLiteral("Synth B <[Inp]>"));
    // PQ_portUuid(1) reads the output port as an identifier; index 0 reads the input, as the next
    // test does.
    EXPECT_EQ(f.store.PQ_portUuid(1), f.proxy.own.first().uuid);
    EXPECT_EQ(f.store.PQ_value(Pref::OutputPortName).toString(), QStringLiteral("Own pair"));
    // And the proxy was handed them.
    EXPECT_EQ(f.proxy.input, TMIDITransport::portUuid(f.source.inputs[1]));
    EXPECT_EQ(f.proxy.output, f.proxy.own.first().uuid);

    // "Not Assigned" stores the null identifier's text and no name.
    f.open();
    f.run([](SystemSetupIEditorExtensions& d) {
        EXPECT_EQ(d.inputPorts()->currentText(), QStringLiteral("Synth B "));
        d.inputPorts()->setCurrentIndex(0);
        clickOk(d);
    });
    // Once the input is unassigned, the stored port is the null identifier in braces and the name
    // entry no longer holds a value.
    EXPECT_EQ(f.store.PQ_value(Pref::InputPort).toString(), braces(QUuid()));
    EXPECT_FALSE(f.store.PQ_value(Pref::InputPortName).isValid());
}

// Names that come out empty once the tag is handled are left out of the list, so the list has
// fewer rows than the transport has ports. An untagged name ("E") shows as it is. A row picked
// after the gap must store its own port's identifier, not that of the port at the same transport
// index.
TEST(SystemSetupDialog, ANameThatIsOnlyTheTagIsLeftOutAndLaterPortsKeepTheirOwnPort)
{
    Fixture f;
    f.source.inputs = {QStringLiteral("A<[Inp]>"), QStringLiteral("<[Inp]>"), QStringLiteral("C<[Inp]>"),
                       QStringLiteral("<[Inp]><[Inp]>"), QStringLiteral("E")};
    f.open();
    QStringList inputs;
    f.run([&](SystemSetupIEditorExtensions& d) {
        inputs = items(*d.inputPorts());
        d.inputPorts()->setCurrentIndex(2);
        clickOk(d);
    });
    EXPECT_EQ(inputs, (QStringList {"Not Assigned", "A", "C", "E"}));
    // List row 2 is "C", so the stored input is the identifier of "C<[Inp]>", and the stored name
    // keeps the tag.
    EXPECT_EQ(f.store.PQ_portUuid(0), TMIDITransport::portUuid(QStringLiteral("C<[Inp]>")));
    EXPECT_EQ(f.store.PQ_value(Pref::InputPortName).toString(), QStringLiteral("C<[Inp]>"));

    f.open();
    f.run([](SystemSetupIEditorExtensions& d) {
        // The stored "C" is found again by its identifier on reopening.
        EXPECT_EQ(d.inputPorts()->currentText(), QStringLiteral("C"));
        // Row 3 is "E", the transport's fifth port: the stored identifier must be E's.
        d.inputPorts()->setCurrentIndex(3);
        clickOk(d);
    });
    EXPECT_EQ(f.store.PQ_portUuid(0), TMIDITransport::portUuid(QStringLiteral("E")));
}

// The proxy's port or the stored port is one the transport does not list, so it shows as an extra
// "N/A - " entry after the real ports. That entry carries the stored name, or the identifier in
// braces when no name is stored. The entry is current, and OK leaves the store as it found it.
// With neither port set, no such entry appears.
TEST(SystemSetupDialog, APortTheTransportDoesNotListShowsAsNotAvailableAndKeepsTheStoredPort)
{
    struct Case {
        const char* what;
        QUuid proxyPort;
        QUuid storedPort;
        QVariant storedName;
        // An empty lastEntry marks the case where no "N/A" row is expected.
        QString lastEntry; // empty: no "N/A" entry
    };
    const Case cases[] = {
        {"the proxy's port", kAbsent, QUuid(), QStringLiteral("Old port"), QStringLiteral("N/A - Old port")},
        {"the stored port", QUuid(), kAbsent, QStringLiteral("Old port"), QStringLiteral("N/A - Old port")},
        {"a port without a name", QUuid(), kAbsent, QVariant(), QStringLiteral("N/A - ") + braces(kAbsent)},
        {"no port at all", QUuid(), QUuid(), QStringLiteral("Old port"), QString()},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.source.inputs = {QStringLiteral("Synth A")};
        f.proxy.input = c.proxyPort;
        // A null storedPort means the input port preference is left unset.
        if (!c.storedPort.isNull())
            f.store.PQ_setValue(Pref::InputPort, braces(c.storedPort));
        f.store.PQ_setValue(Pref::InputPortName, c.storedName);
        // Kept so the store can be compared after OK.
        const QVariant storedPort = f.store.PQ_value(Pref::InputPort);
        f.dialog = new SystemSetupIEditorExtensions(&f.services);
        // Bound without the host's port preparation, so that the proxy keeps
        // its own port.
        f.dialog->postInitialize(f.api);
        QStringList inputs;
        QString current;
        f.run([&](SystemSetupIEditorExtensions& d) {
            inputs = items(*d.inputPorts());
            current = d.inputPorts()->currentText();
            clickOk(d);
        });
        // Without an unlisted port, the list is only "Not Assigned" and the transport's port, and
        // OK stores the null identifier.
        if (c.lastEntry.isEmpty()) {
            EXPECT_EQ(inputs, (QStringList {"Not Assigned", "Synth A"})) << c.what;
            EXPECT_EQ(current, QStringLiteral("Not Assigned")) << c.what;
            EXPECT_EQ(f.store.PQ_value(Pref::InputPort).toString(), braces(QUuid())) << c.what;
            continue;
        }
        // "Not Assigned", "Synth A" and the N/A entry.
        EXPECT_EQ(inputs.size(), 3) << c.what;
        EXPECT_EQ(inputs.value(2), c.lastEntry) << c.what;
        EXPECT_EQ(current, c.lastEntry) << c.what;
        // OK leaves the stored port and name as they were.
        EXPECT_EQ(f.store.PQ_value(Pref::InputPort), storedPort) << c.what;
        EXPECT_EQ(f.store.PQ_value(Pref::InputPortName), c.storedName) << c.what;
    }
}

// A stored colour that equals one of the list's entries selects that entry; an unset or unmatched
// colour selects entry 0. OK stores the current entry's red, green and blue. For example, {9, 9,
// 9} matches nothing, so entry 0 shows and OK writes 172, 168, 153 over it. {102, 0, 0} is entry
// 7.
TEST(SystemSetupDialog, TheColourListShowsTheStoredColourOrTheFirstAndStoresTheChosenOne)
{
    struct Case {
        QList<int> stored; // red, green, blue; empty: unset
        int shown;
        int chosen;
        QList<int> storedAfterOk;
    };
    const Case cases[] = {
        {{}, 0, -1, {172, 168, 153}},
        {{9, 9, 9}, 0, -1, {172, 168, 153}},
        {{102, 0, 0}, 7, -1, {102, 0, 0}},
        {{}, 0, 1, {1, 0, 253}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The three channels sit at consecutive preferences from SystemColorRed, so Red + i
        // addresses red, green and blue. An empty list leaves all three unset.
        for (int i = 0; i < c.stored.size(); ++i)
            f.store.PQ_setValue(Pref::SystemColorRed + i, c.stored[i]);
        f.open();
        int shown = -1;
        f.run([&](SystemSetupIEditorExtensions& d) {
            shown = d.colorList()->currentIndex();
            // A negative chosen keeps the entry the dialog showed.
            if (c.chosen >= 0)
                d.colorList()->setCurrentIndex(c.chosen);
            clickOk(d);
        });
        EXPECT_EQ(shown, c.shown);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.store.PQ_value(Pref::SystemColorRed + i), QVariant(c.storedAfterOk[i])) << c.shown;
    }
}

// The fast sync box is enabled only when the host services carry a compressor component. Either
// way it shows the stored state, and OK writes that state back unchanged. The same pass checks the
// slot boxes: slot 3 is stored on, slot 4 is unset, shown off but enabled, and stored 0 by OK. It
// also checks that clicking the meter box off reaches both the store and the memory API.
TEST(SystemSetupDialog, FastSyncIsOfferedOnlyWithTheCompressorAndKeepsItsStateWithout)
{
    for (const bool withCompressor : {false, true}) {
        Fixture f;
        // The counter must read 1 after the run in both passes, so any use the dialog takes of the
        // component is given back.
        Component compressor;
        if (withCompressor)
            f.services.compressor = &compressor;
        f.store.PQ_setValue(Pref::FastSyncA, 1);
        f.store.PQ_setValue(Pref::SyncSlot1 + 2, 1);
        f.store.PQ_setValue(Pref::LevelMeter, 1);
        f.store.PQ_setValue(Pref::ObeyWindowControl, 1);
        f.open();
        // Starts opposite to the expected value, so the check fails if the run never reads it.
        bool enabled = !withCompressor;
        bool shown = false;
        f.run([&](SystemSetupIEditorExtensions& d) {
            auto* fast = d.findChild<QCheckBox*>(QStringLiteral("sync_fast_mode"));
            enabled = fast->isEnabled();
            shown = fast->isChecked();
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("item_plug_slot3"))->isChecked());
            EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("item_plug_slot4"))->isChecked());
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("item_plug_slot4"))->isEnabled());
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("window_control_from_console"))->isChecked());
            // The stored 1 shows checked, so one click turns the meters off.
            d.findChild<QCheckBox*>(QStringLiteral("level_meter_mode"))->click();
            clickOk(d);
        });
        EXPECT_EQ(enabled, withCompressor);
        EXPECT_TRUE(shown);
        EXPECT_EQ(compressor.uses, 1) << "the component is released";
        EXPECT_EQ(f.store.PQ_value(Pref::FastSyncA), QVariant(1));
        EXPECT_EQ(f.store.PQ_value(Pref::SyncSlot1 + 2), QVariant(1));
        // Slot 4 was never stored, yet OK writes 0 for it.
        EXPECT_EQ(f.store.PQ_value(Pref::SyncSlot1 + 3), QVariant(0));
        // The meter stream follows the new choice.
        EXPECT_EQ(f.store.PQ_value(Pref::LevelMeter), QVariant(0));
        EXPECT_EQ(f.api.levelMeter, QList<bool> {false});
    }
}

// The level-meter choice as the dialog shows it and as Cancel and OK apply
// it: a store that never had it (a first start) keeps the meters on, as the
// memory API does when it starts them; only a stored 0 turns them off.
TEST(SystemSetupDialog, TheMetersStayOnUnlessTheStoreTurnsThemOff)
{
    // storedAfter is what the store holds after the button: Cancel never writes, so an unset value
    // stays unset, while OK writes the shown state, 1 for unset.
    struct Case {
        const char* what;
        QVariant stored;
        bool ok;
        bool shown;
        QVariant storedAfter;
    };
    const Case cases[] = {
        {"unset, Cancel", QVariant(), false, true, QVariant()},
        {"unset, OK", QVariant(), true, true, QVariant(1)},
        {"off, Cancel", QVariant(0), false, false, QVariant(0)},
        {"off, OK", QVariant(0), true, false, QVariant(0)},
        {"on, Cancel", QVariant(1), false, true, QVariant(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.store.PQ_setValue(Pref::LevelMeter, c.stored);
        f.open();
        // Opposite of the expected value, so an unread box cannot pass.
        bool shown = !c.shown;
        f.run([&](SystemSetupIEditorExtensions& d) {
            shown = d.findChild<QCheckBox*>(QStringLiteral("level_meter_mode"))->isChecked();
            c.ok ? clickOk(d) : clickCancel(d);
        });
        EXPECT_EQ(shown, c.shown);
        // Each run applies the meter state to the memory API exactly once, on Cancel as well as on
        // OK.
        EXPECT_EQ(f.api.levelMeter, QList<bool> {c.shown});
        EXPECT_EQ(f.store.PQ_value(Pref::LevelMeter), c.storedAfter)
            << f.store.PQ_value(Pref::LevelMeter).toString().toStdString();
    }
}

// Cancel is clicked after changing the input, the device id and the meter box. Nothing reaches the
// file, but the stored ports, the association and the stored meter state are applied again.
TEST(SystemSetupDialog, CancelStoresNothingButAppliesWhatIsStored)
{
    Fixture f;
    f.source.inputs = {QStringLiteral("Synth A")};
    f.source.outputs = {QStringLiteral("Synth A")};
    const QUuid synth = TMIDITransport::portUuid(QStringLiteral("Synth A"));
    f.store.PQ_setValue(Pref::InputPort, braces(synth));
    f.store.PQ_setValue(Pref::OutputPort, braces(synth));
    f.store.PQ_setValue(Pref::LevelMeter, 1);
    f.store.PQ_setValue(Pref::DeviceNumber, 4);
    f.open();
    // Binding prepared the host's ports and handed it the stored ones.
    EXPECT_EQ(f.services.prepared, 1);
    ASSERT_EQ(f.proxy.setPortsCalls.size(), 1);
    f.proxy.input = f.proxy.output = QUuid(); // the proxy lost them meanwhile
    // A byte copy of the store's file, to prove that Cancel wrote nothing.
    const QByteArray before = f.fileBytes();
    f.run([](SystemSetupIEditorExtensions& d) {
        d.inputPorts()->setCurrentIndex(0);
        d.findChild<QRadioButton*>(QStringLiteral("radio_1"))->click();
        d.findChild<QCheckBox*>(QStringLiteral("level_meter_mode"))->click();
        clickCancel(d);
    });
    EXPECT_FALSE(f.dialog) << "the dialog deletes itself";
    EXPECT_EQ(f.fileBytes(), before);
    // The ports come back from the store even though the proxy had cleared them.
    EXPECT_EQ(f.proxy.input, synth);
    EXPECT_EQ(f.proxy.output, synth);
    // One association, made with the fixture's own store, proxy at index 0 and services.
    EXPECT_EQ(f.api.associations, 1);
    EXPECT_EQ(f.api.MAPI_prefs(), &f.store);
    EXPECT_EQ(f.api.MAPI_ioProxy(0), &f.proxy);
    EXPECT_EQ(f.api.MAPI_cs(), &f.services);
    // The stored 1 is applied, not the unchecked box.
    EXPECT_EQ(f.api.levelMeter, QList<bool> {true});
}

// Set Default writes the current choices to the store at once and saves the whole store as the
// defaults file. The choices stay even when the dialog is then cancelled, and the console file
// folder is kept. Button "4" gives device 3, and colour entry 5 gives blue 255.
TEST(SystemSetupDialog, SetDefaultStoresTheChoicesKeepsTheFolderAndSavesTheDefaults)
{
    Fixture f;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is pointed at the fixture's folder, so that the defaults file is written
    // there and not in the user's configuration.
    qputenv("XDG_CONFIG_HOME", f.dir.path().toLocal8Bit());
    f.store.PQ_setValue(Pref::ConsoleFileFolder, QStringLiteral("/home/user/console files"));
    f.open();
    QString message;
    f.run([&message](SystemSetupIEditorExtensions& d) {
        d.findChild<QRadioButton*>(QStringLiteral("radio_4"))->click();
        d.colorList()->setCurrentIndex(5);
        // Armed before the click, because the confirmation box would otherwise wait for an answer;
        // it takes down the box's text.
        answerNextMessage(&message);
        d.setDefaultButton()->click();
        // The storing state ends when Set Default returns.
        EXPECT_FALSE(d.isStoring());
        clickCancel(d);
    });
    EXPECT_EQ(message, QStringLiteral("RX8CV2|Your Default Preferences were changed successfully."));
    // Written at once, and kept although the dialog was then cancelled.
    EXPECT_EQ(f.store.PQ_value(Pref::DeviceNumber), QVariant(3));
    EXPECT_EQ(f.store.PQ_value(Pref::SystemColorBlue), QVariant(255));
    EXPECT_EQ(f.store.PQ_value(Pref::ConsoleFileFolder), QVariant(QStringLiteral("/home/user/console files")));
    EXPECT_TRUE(f.fileBytes().contains("0=3\n"));
    // The defaults hold the whole store; a store without a file starts from
    // them.
    PreferenceStore fresh(f.dir.filePath(QStringLiteral("none.ini")), DefaultPreferences::filePath());
    ASSERT_TRUE(fresh.load());
    EXPECT_EQ(fresh.PQ_value(Pref::DeviceNumber), QVariant(3));
    EXPECT_EQ(fresh.PQ_value(Pref::SystemColorGreen), QVariant(153));
    EXPECT_EQ(fresh.PQ_value(Pref::ConsoleFileFolder), QVariant(QStringLiteral("/home/user/console files")));
    // No port was chosen, so the defaults hold the null identifier in braces.
    EXPECT_EQ(fresh.PQ_value(Pref::InputPort), QVariant(braces(QUuid())));
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A store that refuses to begin a batch.
class RefusingStore : public PreferenceStore {
public:
    using PreferenceStore::PreferenceStore;
    // Every batch request fails, whatever argument is passed.
    HResult PQ_batch(bool) override { return kFailure; }
};

// A refused batch makes Set Default report an error, and nothing is written: no device number and
// no file. Associating no store at all gives the same message.
TEST(SystemSetupDialog, SetDefaultWithARefusedBatchWritesNothingAndSaysSo)
{
    Fixture f;
    RefusingStore refusing(f.dir.filePath(QStringLiteral("refusing.ini")));
    // Associated before open, so the dialog binds to the refusing store instead of the fixture's.
    f.api.MAPI_associate(&f.proxy, &refusing, 0, &f.services);
    f.open();
    QString message;
    f.run([&message](SystemSetupIEditorExtensions& d) {
        d.findChild<QRadioButton*>(QStringLiteral("radio_4"))->click();
        answerNextMessage(&message);
        d.setDefaultButton()->click();
        clickCancel(d);
    });
    EXPECT_EQ(message, QStringLiteral("RX8CV2|Unexpected error occured!?\n\nYou Default Preferences may be incorrect."));
    EXPECT_FALSE(refusing.PQ_value(Pref::DeviceNumber).isValid());
    // No file may appear for a store that never got a batch.
    EXPECT_FALSE(QFile::exists(refusing.filePath()));

    // Without a store the answer is the same.
    f.api.MAPI_associate(&f.proxy, nullptr, 0, &f.services);
    f.open();
    f.run([&message](SystemSetupIEditorExtensions& d) {
        // Cleared so the check below can only see the second message.
        message.clear();
        answerNextMessage(&message);
        d.setDefaultButton()->click();
        clickCancel(d);
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral("RX8CV2|Unexpected error")));
}

// With a plain proxy and no store, the device id and colour show their first entries. The proxy's
// unlisted port shows as "N/A" with its braced identifier, since no name is stored, and the proxy
// keeps that port. With no proxy, only "Not Assigned" is listed, even though the transport has a
// port.
TEST(SystemSetupDialog, WithoutAStoreOrAProxyTheDialogShowsDefaultsAndTouchesNeither)
{
    Fixture f;
    f.source.inputs = {QStringLiteral("Synth A")};
    RecordingMidiProxy plain; // no port accessor
    plain.input = kAbsent;
    f.api.MAPI_associate(&plain, nullptr, 0, &f.services);
    f.open();
    QStringList inputs;
    int colour = -1;
    f.run([&](SystemSetupIEditorExtensions& d) {
        inputs = items(*d.inputPorts());
        colour = d.colorList()->currentIndex();
        EXPECT_EQ(d.deviceIds()->checkedId(), 0);
        clickOk(d);
    });
    EXPECT_EQ(inputs, (QStringList {"Not Assigned", "N/A - " + braces(kAbsent)}));
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(plain.input, kAbsent) << "no store: the proxy keeps its ports";
    // No store turns the meters off.
    EXPECT_EQ(f.api.levelMeter, QList<bool> {true});

    // A null proxy, with the store back in place.
    f.api.MAPI_associate(nullptr, &f.store, 0, &f.services);
    f.open();
    f.run([&](SystemSetupIEditorExtensions& d) {
        inputs = items(*d.inputPorts());
        clickOk(d);
    });
    EXPECT_EQ(inputs, (QStringList {"Not Assigned"}));
}

// Deleting the dialog inside its own run must leave the fixture's pointer null. No further ports
// reach the proxy, no association happens and no meter state is applied.
TEST(SystemSetupDialog, ADialogDeletedWhileItRunsReleasesItsListsAndTouchesNothing)
{
    // Under the leak checker: the port lists of the run go with it.
    Fixture f;
    f.source.inputs = {QStringLiteral("Synth A"), QStringLiteral("Synth B")};
    f.source.outputs = {QStringLiteral("Synth A")};
    f.open();
    // The calls made while binding; the run must add none.
    const int setPorts = f.proxy.setPortsCalls.size();
    f.run([](SystemSetupIEditorExtensions& d) { delete &d; });
    EXPECT_FALSE(f.dialog);
    EXPECT_EQ(f.proxy.setPortsCalls.size(), setPorts);
    EXPECT_EQ(f.api.associations, 0);
    EXPECT_TRUE(f.api.levelMeter.isEmpty());
}

// Without a memory API, both calls still return kOk, yet the dialog never shows and deletes itself
// through a deferred delete. The host's port preparation never runs.
TEST(SystemSetupDialog, WithoutAMemoryApiNothingShowsAndTheDialogGoes)
{
    Fixture f;
    // A QPointer becomes null once the dialog is deleted.
    QPointer<SystemSetupIEditorExtensions> dialog = new SystemSetupIEditorExtensions(&f.services);
    EXPECT_EQ(dialog->EX_postInitialize(nullptr), kOk);
    EXPECT_EQ(dialog->EX_execute(), kOk);
    EXPECT_FALSE(dialog->isVisible());
    // Deferred deletes run only when posted events are processed; this delivers them so the
    // pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(f.services.prepared, 0);
}

// Checks the built form: the dialog's fixed height, label and button texts by object name, group
// titles, the OK shortcut, the colour list's geometry, the slot grid and the focus order.
TEST(SystemSetupDialog, TheFormAsItIsBuilt)
{
    Fixture f;
    SystemSetupIEditorExtensions& d = f.open();
    EXPECT_EQ(d.objectName(), QStringLiteral("SystemSetup"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("System Setup"));
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.minimumHeight(), 370);
    EXPECT_EQ(d.maximumHeight(), 370);
    EXPECT_GE(d.width(), 400);
    EXPECT_TRUE(d.isSizeGripEnabled());
    struct Text {
        const char* name;
        const char* text;
    };
    const Text texts[] = {
        {"textLabel2", "Input port"}, {"textLabel2_2", "Output port"}, {"radio_1", "1"}, {"radio_8", "8"},
        {"sync_fast_mode", "Enable"}, {"level_meter_mode", "Enable"}, {"item_plug_slot1", "SLOT 1"},
        {"item_plug_slot4", "SLOT 4"}, {"window_control_from_console", "Enable"}, {"buttonSetDefault", "Set Default"},
        {"buttonOk", "&OK"}, {"buttonCancel", "&Cancel"},
    };
    for (const Text& t : texts) {
        // Labels, buttons and check boxes all expose their caption through the "text" property.
        QWidget* w = d.findChild<QWidget*>(QLatin1String(t.name));
        ASSERT_NE(w, nullptr) << t.name;
        EXPECT_EQ(w->property("text").toString(), QLatin1String(t.text)) << t.name;
    }
    const Text titles[] = {{"console_device_id", "Console Device ID"}, {"buttonGroup5", "Fast Sync"},
                           {"ss_lv_group", "Level Meter"}, {"groupBox2", "System Color"},
                           {"buttonGroup11", "Synchronize Plug-in Boards"},
                           {"ss_wc_group", "Window Control From Console"}};
    for (const Text& t : titles) {
        // Group boxes carry their caption as "title".
        QWidget* w = d.findChild<QWidget*>(QLatin1String(t.name));
        ASSERT_NE(w, nullptr) << t.name;
        EXPECT_EQ(w->property("title").toString(), QLatin1String(t.text)) << t.name;
    }
    EXPECT_EQ(d.okButton()->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
    EXPECT_FALSE(d.okButton()->isDefault());
    EXPECT_TRUE(d.okButton()->autoDefault());
    EXPECT_EQ(d.colorList()->geometry(), QRect(30, 20, 100, 20));
    // Slots 1 and 2 in the first column, 3 and 4 in the second.
    d.show();
    auto* slot1 = d.findChild<QWidget*>(QStringLiteral("item_plug_slot1"));
    auto* slot2 = d.findChild<QWidget*>(QStringLiteral("item_plug_slot2"));
    auto* slot3 = d.findChild<QWidget*>(QStringLiteral("item_plug_slot3"));
    EXPECT_EQ(slot1->x(), slot2->x());
    EXPECT_LT(slot1->y(), slot2->y());
    EXPECT_EQ(slot1->y(), slot3->y());
    EXPECT_LT(slot1->x(), slot3->x());

    const char* tabOrder[] = {"buttonCancel", "combobox_inp_item", "combobox_iout_tem", "radio_1",
                              "sync_fast_mode", "level_meter_mode", "systemColorCombo", "item_plug_slot1",
                              "item_plug_slot2", "item_plug_slot3", "item_plug_slot4",
                              "window_control_from_console", "buttonSetDefault", "buttonOk"};
    // The chain is followed from Cancel. Each next widget that accepts focus must match the next
    // name.
    QWidget* w = d.findChild<QWidget*>(QLatin1String(tabOrder[0]));
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        w = w->nextInFocusChain();
        // Widgets with no focus policy, such as labels and group boxes, are skipped the way
        // tabbing skips them.
        while (w && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QLatin1String(tabOrder[i])) << i;
    }
}

// The delegate gives 16-pixel rows. Entry 1 is painted into a white 100 × 16 image, and its swatch
// must cover x 4–95 and y 4–11, an inset of 4 on each side. The pixels just outside the swatch
// show the white image when unselected and the black highlight when selected.
TEST(SystemSetupDialog, ColourEntriesAreSwatchesInsetBy4In16PixelRows)
{
    Fixture f;
    SystemSetupIEditorExtensions& d = f.open();
    ASSERT_EQ(d.colorList()->count(), 8);
    QAbstractItemView* view = d.colorList()->view();
    auto* delegate = qobject_cast<colorListBoxItem*>(d.colorList()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 16);
    option.widget = view;
    // Black highlight, so a selected background differs from the white fill.
    option.palette.setColor(QPalette::Highlight, Qt::black);
    EXPECT_EQ(delegate->sizeHint(option, d.colorList()->model()->index(0, 0)).height(), 16);
    for (const bool selected : {false, true}) {
        QImage image(100, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        delegate->paint(&painter, option, d.colorList()->model()->index(1, 0));
        painter.end();
        // Two corners inside the swatch, (4, 4) and (95, 11), must hold entry 1's colour.
        EXPECT_EQ(QColor(image.pixel(4, 4)), QColor(1, 0, 253));
        EXPECT_EQ(QColor(image.pixel(95, 11)), QColor(1, 0, 253));
        // Two points one pixel outside the swatch show the background behind it.
        EXPECT_EQ(QColor(image.pixel(3, 3)), selected ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(QColor(image.pixel(96, 12)), selected ? QColor(Qt::black) : QColor(Qt::white));
    }
}

// Help asks the host services to open the key the test expects. A dialog built without services
// must accept the same call.
TEST(SystemSetupDialog, HelpGoesToTheHost)
{
    Fixture f;
    f.open().invokeHelp();
    EXPECT_EQ(f.services.help, QStringList {QStringLiteral("DKX_RX8Cv2")});
    SystemSetupIEditorExtensions alone(nullptr);
    alone.invokeHelp(); // nothing to call
}

} // namespace
