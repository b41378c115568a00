// marketsim --home DIR [--http-port N] [--https-port N] [--pool all|pages] [--delay-ms D]
//           [--keep-alive] [--later-pages] [--block-until-login login|slider|punish]
// Serves the local marketplace until SIGINT or SIGTERM; writes DIR/options/endpoints.ini and
// the test authority beside it, and prints "marketsim http=<port> https=<port>". "--pool pages"
// hands out only the credentials whose item sources serve pages (the demo's pool).
// "--delay-ms D" holds every answer back D ms, as a network's latency would; "--keep-alive"
// lets a client send many requests over one connection (a real server's way);
// "--block-until-login" makes the item pages answer that block page until someone opens the
// login page (the desktop program's login window does). On stopping it prints
// "marketsim requests=<n>", the number of requests it answered. "--later-pages" serves
// ordinary item pages and stock answers in the marketplace's later (2017–2018) form.
// "--page-bytes B", "--category-bytes B", "--picture-bytes B" make item pages, API-tools category
// answers and good pictures that large; "--distinct-categories" gives every item page served a
// category of its own; "--connection-cost-ms C" holds the first answer on each new connection
// back C ms more (the handshakes of a real network). These serve the whole-run benchmark.
// marketsim --demo-failures
// Prints the demo shop's items that fail on purpose, "<item id><TAB><reason>" a line.
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <signal.h>

#include "marketsim/answer_sizes.h"
#include "marketsim/block_routes.h"
#include "marketsim/category_routes.h"
#include "marketsim/demo_items.h"
#include "marketsim/description_routes.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "marketsim/shop_routes.h"

namespace {

constexpr const char* kUsage =
    "usage: marketsim --home DIR [--http-port N] [--https-port N] [--pool all|pages]\n"
    "                 [--delay-ms D] [--keep-alive] [--later-pages]\n"
    "                 [--block-until-login login|slider|punish]\n"
    "                 [--page-bytes B] [--category-bytes B] [--picture-bytes B]\n"
    "                 [--distinct-categories] [--connection-cost-ms C]\n"
    "       marketsim --demo-failures\n";

// A decimal number from 0 to 65535 (a port, or a delay in milliseconds).
bool parse_small_number(std::string_view text, int* number) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) {
        return false;
    }
    *number = value;
    return true;
}

// A size in bytes up to 64 MB.
bool parse_size(std::string_view text, std::size_t* bytes) {
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > (64u << 20))
        return false;
    *bytes = value;
    return true;
}

bool parse_pool(std::string_view text, tovrel::marketsim::PoolEntries* entries) {
    if (text == "all")
        *entries = tovrel::marketsim::PoolEntries::All;
    else if (text == "pages")
        *entries = tovrel::marketsim::PoolEntries::PageSources;
    else
        return false;
    return true;
}

bool parse_block_page(std::string_view text, std::optional<tovrel::marketsim::BlockPage>* page) {
    using tovrel::marketsim::BlockPage;
    if (text == "login")
        *page = BlockPage::Login;
    else if (text == "slider")
        *page = BlockPage::Slider;
    else if (text == "punish")
        *page = BlockPage::Punish;
    else
        return false;
    return true;
}

int print_demo_failures() {
    for (const tovrel::marketsim::DemoItem& d : tovrel::marketsim::demo_items()) {
        if (d.fate != tovrel::marketsim::DemoFate::Served)
            std::cout << d.item.id << '\t' << d.reason << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string home;
    int http_port = 0;
    int https_port = 0;
    auto pool = tovrel::marketsim::PoolEntries::All;
    int delay_ms = 0;
    bool keep_alive = false;
    auto generation = tovrel::marketsim::PageGeneration::Classic;
    std::optional<tovrel::marketsim::BlockPage> block_page;
    tovrel::marketsim::AnswerSizes sizes;
    int connection_cost_ms = 0;
    if (argc == 2 && std::string_view(argv[1]) == "--demo-failures")
        return print_demo_failures();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--home" && has_value) {
            home = argv[++i];
        } else if (arg == "--http-port" && has_value &&
                   parse_small_number(argv[i + 1], &http_port)) {
            ++i;
        } else if (arg == "--https-port" && has_value &&
                   parse_small_number(argv[i + 1], &https_port)) {
            ++i;
        } else if (arg == "--pool" && has_value && parse_pool(argv[i + 1], &pool)) {
            ++i;
        } else if (arg == "--delay-ms" && has_value && parse_small_number(argv[i + 1], &delay_ms)) {
            ++i;
        } else if (arg == "--block-until-login" && has_value &&
                   parse_block_page(argv[i + 1], &block_page)) {
            ++i;
        } else if (arg == "--page-bytes" && has_value &&
                   parse_size(argv[i + 1], &sizes.page_bytes)) {
            ++i;
        } else if (arg == "--category-bytes" && has_value &&
                   parse_size(argv[i + 1], &sizes.category_bytes)) {
            ++i;
        } else if (arg == "--picture-bytes" && has_value &&
                   parse_size(argv[i + 1], &sizes.picture_bytes)) {
            ++i;
        } else if (arg == "--connection-cost-ms" && has_value &&
                   parse_small_number(argv[i + 1], &connection_cost_ms)) {
            ++i;
        } else if (arg == "--distinct-categories") {
            sizes.distinct_categories = true;
        } else if (arg == "--keep-alive") {
            keep_alive = true;
        } else if (arg == "--later-pages") {
            generation = tovrel::marketsim::PageGeneration::Later;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (home.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    // A shell starts background jobs with SIGINT ignored, and an ignored signal never reaches
    // sigwait(); take the default back. Then block the stop signals before any thread exists,
    // so only sigwait() below sees them.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    tovrel::marketsim::Server server;
    server.set_reply_delay(std::chrono::milliseconds(delay_ms));
    server.set_keep_alive(keep_alive);
    server.set_connection_cost(std::chrono::milliseconds(connection_cost_ms));
    if (tovrel::marketsim::changes_answers(sizes))
        server.set_answer_filter(tovrel::marketsim::answer_size_filter(sizes));
    tovrel::marketsim::add_pool_routes(server, pool);
    tovrel::marketsim::add_shop_routes(server);
    tovrel::marketsim::add_category_routes(server);
    tovrel::marketsim::add_login_routes(server);
    std::string error;
    if (!server.start(http_port, https_port, &error)) {
        std::cerr << "marketsim: " << error << "\n";
        return 1;
    }
    // Item pages name the https listener's port, so the item services come after start().
    tovrel::marketsim::add_item_routes(server, generation);
    tovrel::marketsim::add_item_media_routes(server, generation);
    tovrel::marketsim::add_description_routes(server);
    tovrel::marketsim::add_picture_routes(server);
    tovrel::marketsim::add_gateway_routes(server);
    if (block_page) {
        auto block = std::make_shared<tovrel::marketsim::BlockSwitch>();
        block->block_until_login(*block_page);
        tovrel::marketsim::add_block_routes(server, block);
    }
    if (!server.write_endpoints(home, &error)) {
        std::cerr << "marketsim: " << error << "\n";
        return 1;
    }
    std::cout << "marketsim http=" << server.http_port() << " https=" << server.https_port()
              << std::endl;

    int received = 0;
    sigwait(&stop_signals, &received);
    server.stop();
    std::cout << "marketsim requests=" << server.requests().size() << std::endl;
    return 0;
}
