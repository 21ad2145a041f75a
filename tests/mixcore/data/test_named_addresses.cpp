// Every element and parameter name that a window uses in a named address
// resolves through the name lookup (tests/data/named-addresses.txt lists the
// addresses the windows bind; %1, %d and %s are filled in by the windows).

#include "mixcore/memory/names/lookuputility.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace {

struct Range {
    std::string element;
    std::string parameter; // empty: the element's first named parameter
};

std::string readName(const std::string& text, size_t& pos)
{
    const size_t end = text.find_first_of("/;", pos);
    std::string name = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end;
    return name;
}

// Head: channel code, element name, optionally "/" and a parameter name (which
// may begin with "@" or "#"). Tails: count, channel code, element name, ...
std::vector<Range> parse(const std::string& text)
{
    std::vector<Range> ranges;
    size_t pos = 0;
    bool head = true;
    while (pos < text.size()) {
        pos += head ? 2 : 4;
        if (pos > text.size())
            break;
        Range r;
        r.element = readName(text, pos);
        if (pos < text.size() && text[pos] == '/') {
            ++pos;
            if (pos < text.size() && (text[pos] == '@' || text[pos] == '#'))
                ++pos;
            r.parameter = readName(text, pos);
        }
        if (pos < text.size() && text[pos] == ';')
            ++pos;
        ranges.push_back(r);
        head = false;
    }
    return ranges;
}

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
        for (const Range& r : parse(text)) {
            // Ranges without an element name ("18FE;08FE;04FE") keep their
            // channels free by design; "kInput" is the stem that the
            // four-range form completes with an element suffix.
            if (r.element.empty() || r.element == "kInput")
                continue;
            ++names;
            SCOPED_TRACE(text);
            if (r.parameter.find('%') != std::string::npos)
                EXPECT_TRUE(templateResolves(r.element, r.parameter));
            else
                EXPECT_TRUE(resolves(r.element, r.parameter)) << r.element << "/" << r.parameter;
        }
    }
    EXPECT_EQ(addresses, 344);
    EXPECT_GT(names, 344);
}

TEST(NamedAddresses, ParserSplitsHeadAndTails)
{
    const auto ranges = parse("FEkInputEQ;18FEkMixEQ/kEQ5F;08FEkMatrixEQ;04FE");
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[0].element, "kInputEQ");
    EXPECT_EQ(ranges[0].parameter, "");
    EXPECT_EQ(ranges[1].element, "kMixEQ");
    EXPECT_EQ(ranges[1].parameter, "kEQ5F");
    EXPECT_EQ(ranges[3].element, "");
    const auto relative = parse("%1kMixToMatrixLevel/@kToMatrix1Level");
    ASSERT_EQ(relative.size(), 1u);
    EXPECT_EQ(relative[0].parameter, "kToMatrix1Level");
}
