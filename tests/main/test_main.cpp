// The main of every GoogleTest program. The test files of one folder share a program (one link
// instead of one per file), and each file is still a test of its own: `--file NAME` runs only
// the tests written in NAME.cpp, which is how ctest starts them (with --gtest_filter, those of
// them that pass it).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kFileOption = "--file=";

// The value of --file=NAME, taken out of the arguments; "" when it is not given.
std::string take_file_option(int& argc, char** argv) {
    std::string file;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kFileOption))
            file = std::string(argument.substr(kFileOption.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return file;
}

// True when text matches the glob pattern ('*' any run, '?' any one character).
bool glob_matches(std::string_view pattern, std::string_view text) {
    if (pattern.empty())
        return text.empty();
    if (pattern.front() == '*')
        return glob_matches(pattern.substr(1), text) ||
               (!text.empty() && glob_matches(pattern, text.substr(1)));
    if (text.empty() || (pattern.front() != '?' && pattern.front() != text.front()))
        return false;
    return glob_matches(pattern.substr(1), text.substr(1));
}

// True when one of the ':'-separated patterns matches the text.
bool any_matches(std::string_view patterns, std::string_view text) {
    while (true) {
        const std::size_t end = patterns.find(':');
        if (glob_matches(patterns.substr(0, end), text))
            return true;
        if (end == std::string_view::npos)
            return false;
        patterns.remove_prefix(end + 1);
    }
}

// True when a test of that full name passes a GoogleTest filter ("positive-negative").
bool passes_filter(std::string_view filter, std::string_view name) {
    const std::size_t dash = filter.find('-');
    const std::string_view positive = filter.substr(0, dash);
    if (!positive.empty() && !any_matches(positive, name))
        return false;
    return dash == std::string_view::npos || !any_matches(filter.substr(dash + 1), name);
}

// A filter naming every test written in the file NAME.cpp that also passes the filter given
// on the command line; "" when there is none.
std::string filter_of_file(std::string_view name, std::string_view given) {
    std::string filter;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string full = std::string(suite.name()) + '.' + info.name();
            if (std::filesystem::path(info.file()).stem() != name || !passes_filter(given, full))
                continue;
            if (!filter.empty())
                filter += ':';
            filter += full;
        }
    }
    return filter;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = take_file_option(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    if (!file.empty()) {
        const std::string filter = filter_of_file(file, GTEST_FLAG_GET(filter));
        // A misspelt name must not pass as a file without failures.
        if (filter.empty()) {
            std::fprintf(stderr, "no tests are written in %s.cpp\n", file.c_str());
            return 1;
        }
        GTEST_FLAG_SET(filter, filter);
    }
    return RUN_ALL_TESTS();
}
