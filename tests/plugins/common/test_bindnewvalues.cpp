// Binding what a window adds after its first binding: only the values
// without a memory API are bound, each once, and one change reaches each
// value once.

#include "plugins/common/bindnewvalues.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "parambind/csimplenotifier.h"

#include <QSignalSpy>

namespace {

// A notifier that counts how often a binding reaches it.
class CountingNotifier : public CSimpleNotifier {
public:
    CountingNotifier(QObject* parent, const char* address)
        : CSimpleNotifier(parent)
    {
        setNamedAddress(QString::fromLatin1(address));
    }
    void applyConnection(int position) override
    {
        ++bindings;
        CSimpleNotifier::applyConnection(position);
    }
    int bindings = 0;
};

class BindNewValues : public PatchTest::SessionTest {};

TEST_F(BindNewValues, BindsOnlyWhatIsNotBoundYetAndEachValueOnce)
{
    QObject window;
    auto* first = new CountingNotifier(&window, "00kNameMatrixModule/kNameShort");
    ASSERT_EQ(api().MAPI_assignServer(&window, 0), kOk);
    ASSERT_EQ(first->bindings, 1);

    // Added afterwards: beside it, deeper down, and one inside another.
    auto* beside = new CountingNotifier(&window, "01kNameMatrixModule/kNameShort");
    auto* holder = new QObject(&window);
    auto* deeper = new CountingNotifier(holder, "02kNameMatrixModule/kNameShort");
    auto* inner = new CountingNotifier(beside, "03kNameMatrixModule/kNameShort");
    // Not a bound value: left alone.
    new QObject(holder);

    EXPECT_EQ(NS_Binding::bindNewValues(api(), &window, 0), 2);
    EXPECT_EQ(first->bindings, 1);
    for (CountingNotifier* added : {beside, deeper, inner}) {
        EXPECT_EQ(added->bindings, 1);
        EXPECT_EQ(added->memAPI(), &api());
        EXPECT_TRUE(added->memAPIReady());
    }
    EXPECT_EQ(deeper->ownAddress().channel, 2);
    // Nothing is left to bind.
    EXPECT_EQ(NS_Binding::bindNewValues(api(), &window, 0), 0);
    EXPECT_EQ(NS_Binding::bindNewValues(api(), nullptr, 0), 0);

    // One change of a name reaches its notifier once.
    QSignalSpy spy(deeper, &CSimpleNotifier::valueChanged);
    write(PatchTest::kNameMatrixModule, 0, 2, 0x41424344);
    ASSERT_TRUE(TestWait::waitUntil([&] { return spy.size() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.size(), 1);
}

} // namespace
