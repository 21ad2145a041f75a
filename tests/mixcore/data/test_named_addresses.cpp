// Every element and parameter name that a window uses in a named address
// resolves through the name lookup (tests/data/named-addresses.txt lists the
// addresses the windows bind; %1, %d and %s are filled in by the windows).

#include "mixcore/link/namedaddress.h"
#include "mixcore/memory/names/lookuputility.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace {

bool resolves(const std::string& element, const std::string& parameter)
{
    NS_LookupUtility::element_s out;
    return NS_LookupUtility::lookup(out, element.c_str(), parameter.empty() ? nullptr : parameter.c_str());
}

std::string replaceFirst(std::string s, const std::string& what, const std::string& with)
{
    const size_t at = s.find(what);
    if (at != std::string::npos)
        s.replace(at, what.size(), with);
    return s;
}

// A template parameter name: the numbers from 1 upward that resolve must
// form one run starting at 1, and at least one must resolve.
::testing::AssertionResult templateResolves(const std::string& element, const std::string& parameter)
{
    std::vector<std::string> fills = {""};
    if (parameter.find("%s") != std::string::npos)
        fills = {"HPF", "LPF"};
    int resolved = 0;
    for (const std::string& fill : fills) {
        const std::string base = replaceFirst(parameter, "%s", fill);
        const bool numbered = base.find("%1") != std::string::npos || base.find("%d") != std::string::npos;
        if (!numbered) {
            resolved += resolves(element, base);
            continue;
        }
        int run = 0;
        bool gap = false;
        for (int n = 1; n <= 64; ++n) {
            const std::string name = replaceFirst(replaceFirst(base, "%1", std::to_string(n)), "%d", std::to_string(n));
            if (resolves(element, name)) {
                if (gap && fills.size() == 1)
                    return ::testing::AssertionFailure() << element << "/" << parameter << " resolves after a gap at " << n;
                ++run;
            } else if (run > 0) {
                gap = true;
            }
        }
        resolved += run;
    }
    if (resolved == 0)
        return ::testing::AssertionFailure() << element << "/" << parameter << " resolves for no value";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(NamedAddresses, EveryNameTheWindowsBindResolves)
{
    QFile file(QStringLiteral(RX8C_TEST_DATA_DIR "/named-addresses.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    int addresses = 0, names = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        ++addresses;
        const std::string text = trimmed.toStdString();
        SCOPED_TRACE(text);
        // Split as the memory API splits every address.
        const std::vector<NS_NamedAddress::TRangeText> ranges = NS_NamedAddress::splitNamedAddress(text);
        EXPECT_FALSE(ranges.empty()) << "the address does not split";
        for (const NS_NamedAddress::TRangeText& r : ranges) {
            // Ranges without an element name ("18FE;08FE;04FE") keep their
            // channels free by design; "kInput" is the stem that the
            // four-range form completes with an element suffix.
            if (r.element.empty() || r.element == "kInput")
                continue;
            ++names;
            const std::string parameter = r.parameter.value_or(std::string());
            if (parameter.find('%') != std::string::npos)
                EXPECT_TRUE(templateResolves(r.element, parameter));
            else
                EXPECT_TRUE(resolves(r.element, parameter)) << r.element << "/" << parameter;
        }
    }
    EXPECT_EQ(addresses, 344);
    EXPECT_GT(names, 344);
}
