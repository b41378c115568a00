#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/generation/package/package_writer.h"
#include "core/itemlist/list_file.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// The simulator on 127.0.0.1 and a run directory whose endpoints.ini points at it.
class CliGenerateTest : public ::testing::Test {
protected:
    void SetUp() override {
        marketsim::add_pool_routes(server);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        std::filesystem::create_directories(home.path() / "out");
        list_file = home.write("items.txt", itemlist::format_list_file(rows));
    }

    struct Result {
        int code = -1;
        std::string out;
        std::string err;
    };

    Result run(const std::vector<std::string>& args, std::optional<std::string> variable = {},
               const std::atomic<bool>* interrupted = nullptr) {
        std::ostringstream out;
        std::ostringstream err;
        const CliEnvironment env{out, err, home.path() / "bin", std::move(variable), interrupted};
        Result result;
        result.code = RunCli(args, env);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::vector<std::string> generate_args(const std::string& out_path) {
        return {"--home",      home.path().string(), "generate",
                "--list-file", list_file.string(),   "--out",
                out_path};
    }

    std::vector<itemlist::ItemRow> list_rows() {
        return itemlist::parse_list_file(test::read_file(list_file));
    }

    marketsim::Server server;
    test::TempHome home;
    const std::vector<itemlist::ItemRow> rows = {
        {"宝贝一", "12.50", "http://item.example/1", "520000000001"},
        {"宝贝二", "", "http://item.example/2", "520000000002"},
        {"宝贝三", "8", "http://item.example/3", "520000000003"},
    };
    std::filesystem::path list_file;
};

TEST_F(CliGenerateTest, GeneratesAgainstTheSimulator) {
    struct Case {
        const char* name;
        bool home_from_variable;
        bool interrupt;
    };
    const Case cases[] = {
        {"--home", false, false},
        {"TOVREL_HOME", true, false},
        {"Ctrl-C at once still writes what is finished", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto package = home.path() / "out" / (std::string("shop") + c.name[0]);
        auto args = generate_args(package.string());
        if (c.home_from_variable) {
            args.erase(args.begin(), args.begin() + 2);
        }
        std::atomic<bool> interrupted{c.interrupt};
        const auto result =
            run(args, c.home_from_variable ? std::optional(home.path().string()) : std::nullopt,
                &interrupted);

        // The items fail for lack of a title; the package holds the header only, and a
        // written package file is a success.
        EXPECT_EQ(result.code, kExitDone) << result.err;
        const auto file = package.string() + ".csv";
        EXPECT_EQ(test::read_file(file),
                  generation::serialize_package(generation::RowsBuffer{}, PackageVariant::Taobao5));
        EXPECT_NE(result.out.find(" 文件写成功！\n"), std::string::npos);
        EXPECT_NE(result.out.find(" 数据包存放位置" + file + "\n"), std::string::npos);
        EXPECT_NE(result.out.find("准备开始采集宝贝……"), std::string::npos);
        // The simulator's pool carries the current version: no update notice.
        EXPECT_EQ(result.err.find("版本已升级"), std::string::npos) << result.err;
        EXPECT_EQ(list_rows(), rows);
        for (const auto& credential : marketsim::test_credentials()) {
            EXPECT_EQ(result.out.find(credential.app_secret), std::string::npos);
            EXPECT_EQ(result.err.find(credential.app_secret), std::string::npos);
        }
        if (!c.interrupt) {
            // The closing summary is the last line, in plain text.
            EXPECT_TRUE(result.out.ends_with("\ncopied 0 of 3 items, 3 failed; 3 rows left in " +
                                             list_file.string() + "\n"))
                << result.out;
            EXPECT_NE(result.out.find("成功： 0 失败：3 正在写文件..."), std::string::npos);
            EXPECT_NE(
                result.err.find("复制完成！ 复制已经完成： 下载总数： 3 成功下载： 0 下载失败： 3"),
                std::string::npos);
        }
    }
}

TEST_F(CliGenerateTest, APackageThatCannotBeCreatedStopsBeforeTheRun) {
    std::filesystem::create_directories(home.path() / "out" / "taken.csv");
    struct Case {
        const char* name;
        std::filesystem::path out;
        std::string why;
    };
    const Case cases[] = {
        {"a missing folder", home.path() / "missing" / "shop",
         "the folder " + (home.path() / "missing").string() + " does not exist"},
        {"a folder in the package's place", home.path() / "out" / "taken",
         (home.path() / "out" / "taken.csv").string() + " is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = run(generate_args(c.out.string()));
        EXPECT_EQ(result.code, kExitNotDone);
        EXPECT_NE(result.err.find("tovrel-cli: cannot create the package " + c.out.string() +
                                  ".csv: " + c.why + "\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("准备开始采集宝贝……"), std::string::npos) << "no run started";
        EXPECT_EQ(list_rows(), rows);
    }
}

TEST_F(CliGenerateTest, AListWithoutRowsSaysWhy) {
    std::filesystem::create_directories(home.path() / "folder.txt");
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string bytes;
        std::string why;
    };
    const Case cases[] = {
        {"an empty file", home.path() / "empty.txt", "", "holds no item rows"},
        {"no line reads as a row", home.path() / "bad.txt", "a||b\r\n", "holds no item rows"},
        {"a missing file", home.path() / "missing.txt", "", "cannot open"},
        {"a folder", home.path() / "folder.txt", "", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.why == "holds no item rows") {
            home.write(c.file.filename().string(), c.bytes);
        }
        const auto result = run({"--home", home.path().string(), "generate", "--list-file",
                                 c.file.string(), "--out", (home.path() / "out" / "p").string()});
        EXPECT_EQ(result.code, kExitNotDone);
        EXPECT_NE(result.err.find("tovrel-cli: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.file.string()), std::string::npos) << result.err;
        EXPECT_EQ(test::read_file(c.file), c.bytes) << "the list file stays as it was";
    }
}

TEST_F(CliGenerateTest, AFailedStartUpNamesTheServiceAndTheEndpoints) {
    const std::string one =
        marketsim::pool_entry_text(marketsim::test_credentials().front(), server.pool_key());
    std::string reply;
    server.on_get(
        std::string(marketsim::kPoolPath),
        [&reply](const marketsim::Request&, marketsim::Response& res) { res.set_text(reply); });
    const auto endpoints = home.path() / "options" / "endpoints.ini";
    const std::string written = test::read_file(endpoints);
    std::string without_maker;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("MakerService=")) {
            without_maker += line + "\n";
        }
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(server.http_port()) +
                                std::string(marketsim::kPoolPath);
    struct Case {
        const char* name;
        std::string reply;
        std::optional<std::string> endpoints_text;  // nothing: no endpoints.ini
        std::string says;
        std::string origin;
    };
    const Case cases[] = {
        {"a pool of one entry", one, written,
         "the maker's service (MakerService) at " + address + " sent no usable credential pool",
         "the endpoints come from " + endpoints.string()},
        {"an empty reply", "", written,
         "could not reach the maker's service (MakerService) at " + address,
         "the endpoints come from " + endpoints.string()},
        {"no maker's service", one, without_maker, "MakerService, the maker's service",
         "the endpoints come from " + endpoints.string()},
        {"no endpoints file", one, std::nullopt, "MakerService, the maker's service",
         endpoints.string() + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply = c.reply;
        std::filesystem::remove(endpoints);
        if (c.endpoints_text) {
            home.write("options/endpoints.ini", *c.endpoints_text);
        }
        const auto result = run(generate_args((home.path() / "out" / "shop").string()));
        EXPECT_EQ(result.code, kExitStartupFailed);
        EXPECT_TRUE(result.err.starts_with("提示 预定信息 加载失败，请重新启动--\ntovrel-cli: "))
            << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.origin), std::string::npos) << result.err;
        EXPECT_EQ(list_rows(), rows);
    }
}

TEST_F(CliGenerateTest, UsageErrorsAndHelp) {
    const std::string home_text = home.path().string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {"no command", {}, kExitUsage},
        {"unknown command", {"bogus"}, kExitUsage},
        {"no list file", {"--home", home_text, "generate"}, kExitUsage},
        {"list file without a value", {"--home", home_text, "generate", "--list-file"}, kExitUsage},
        {"unknown option",
         {"--home", home_text, "generate", "--list-file", "x", "--to", "y"},
         kExitUsage},
        {"stray argument", {"--home", home_text, "generate", "--list-file", "x", "y"}, kExitUsage},
        {"--home without a folder", {"--home"}, kExitUsage},
        {"help", {"--help"}, kExitDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = run(c.args);
        EXPECT_EQ(result.code, c.code);
        if (c.code == kExitUsage) {
            EXPECT_EQ(result.err.rfind("tovrel-cli: ", 0), 0u) << result.err;
            EXPECT_TRUE(result.out.empty());
        } else {
            EXPECT_NE(
                result.out.find("tovrel-cli [--home DIR] generate --list-file FILE [--out PATH]"),
                std::string::npos);
        }
    }
    EXPECT_TRUE(server.requests().empty()) << "a usage error reaches no service";
}

}  // namespace
}  // namespace tovrel::cli
