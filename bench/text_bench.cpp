// Timings of the text helpers on real captured pages: marker cuts, the page matcher with the
// item-page SKU patterns, and the Perl-syntax search-all / replace-all on a listing page.

#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "core/text/gzip.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"
#include "core/text/pattern_search.h"
#include "core/text/text_between_all.h"

namespace {

using namespace tovrel::text;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Large captured pages are kept gzip-compressed next to the others.
std::string load_page(const char* name) {
    const std::string path = std::string(TOVREL_REALPAGES_DIR) + "/" + name;
    std::string bytes = read_bytes(path);
    if (bytes.empty()) {
        bytes = GzipInflate(read_bytes(path + ".gz"));
    }
    return bytes;
}

const std::string& mall_page() {
    static const std::string text = load_page("mall-item-2017-rendered.html");
    return text;
}
const std::string& ordinary_page() {
    static const std::string text = load_page("ordinary-item-2017-rendered.html");
    return text;
}
const std::string& listing_page() {
    static const std::string text = load_page("shop-search-tmall-2018.html");
    return text;
}

constexpr const char* kMallSkuPattern =
    R"re(";(.*?);":{.*?"price":"(.*?)","priceCent":.*?,"skuId":.*?,"stock":(.*?)})re";
constexpr const char* kOrdinarySkuPattern =
    R"re(";(.*?);":\s*?{\s*?"skuId" : ".*?",\s*?"oversold":\s*?"false"\s*?,\s*?"price" : "(.*?)",\s*?"stock" :\s*?".*?"\s*?\s*?})re";
constexpr const char* kListingItemPattern =
    R"re(<a class="item-name"[\s\S]*?href=".*?id=(.*?)" target="_blank">(.*?)</a>)re";
constexpr const char* kListingItemPatternThisPage =
    R"re(<a class="item-name[\s\S]*?href=".*?&amp;id=(\d+).*?>\s*(.*?)\s*</a>)re";
constexpr const char* kListingPricePattern = R"re(<span class="c-price">(.*?)</span>)re";

void set_bytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

// A marker found deep in the page (the mall price sits past byte 300 000).
void BM_TextBetween_Found(benchmark::State& state) {
    const std::string& text = mall_page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextBetween(text, "reservePrice#引号:#引号", "#引号"));
    }
    set_bytes(state, text);
}
BENCHMARK(BM_TextBetween_Found);

// A marker the page lacks: the whole page is scanned.
void BM_TextBetween_Missing(benchmark::State& state) {
    const std::string& text = mall_page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextBetween(text, "<title>", "-淘宝网</title>"));
    }
    set_bytes(state, text);
}
BENCHMARK(BM_TextBetween_Missing);

// The mall title lookup that starts at GBK byte 5000.
void BM_TextBetween_FromGbkOffset(benchmark::State& state) {
    const std::string& text = mall_page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextBetween(text, "title#引号:#引号", "#引号", 5000));
    }
    set_bytes(state, text);
}
BENCHMARK(BM_TextBetween_FromGbkOffset);

// The worker's way: one matcher built once, searched item after item.
void BM_PatternMatcher_MallSku(benchmark::State& state) {
    const std::string& text = mall_page();
    PatternMatcher matcher;
    matcher.create(kMallSkuPattern);
    std::size_t count = 0;
    for (auto _ : state) {
        count = matcher.search(text);
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = static_cast<double>(count);
    set_bytes(state, text);
}
BENCHMARK(BM_PatternMatcher_MallSku)->Unit(benchmark::kMicrosecond);

// Building (and JIT-compiling) the pattern on every search.
void BM_PatternMatcher_MallSkuWithCreate(benchmark::State& state) {
    const std::string& text = mall_page();
    for (auto _ : state) {
        PatternMatcher matcher;
        matcher.create(kMallSkuPattern);
        benchmark::DoNotOptimize(matcher.search(text));
    }
    set_bytes(state, text);
}
BENCHMARK(BM_PatternMatcher_MallSkuWithCreate)->Unit(benchmark::kMicrosecond);

// The ordinary-item SKU pattern ("\s*?" crosses lines) on a page where it finds nothing.
void BM_PatternMatcher_OrdinarySkuNoMatch(benchmark::State& state) {
    const std::string& text = ordinary_page();
    PatternMatcher matcher;
    matcher.create(kOrdinarySkuPattern);
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.search(text));
    }
    set_bytes(state, text);
}
BENCHMARK(BM_PatternMatcher_OrdinarySkuNoMatch)->Unit(benchmark::kMicrosecond);

void BM_TextBetweenAll_Thumbnails(benchmark::State& state) {
    const std::string& text = ordinary_page();
    std::size_t count = 0;
    for (auto _ : state) {
        count = TextBetweenAll(text, R"(<img data-src=")", "_50x50.jpg").size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = static_cast<double>(count);
    set_bytes(state, text);
}
BENCHMARK(BM_TextBetweenAll_Thumbnails)->Unit(benchmark::kMicrosecond);

// The item patterns of the listing templates, in the order the listing reader tries them.
const char* const kListingTemplates[] = {
    "<a target=\"_blank\" href=\"(.*?)\" class=\"permalink\" style=\"\">\n(.*?)\n\\s*</a>",
    "<a class=\"item-name\" href=\".*?id=(.*?)\" target=\"_blank\">(.*?)</a>",
    "<a title=\"(.*?)\"  href=\".*?id=(.*?)\" target=\"_blank\">",
    kListingItemPattern,
    "<a class=item-name[\\s\\S]*?href=\".*?id=(.*?)\" .*?>(.*?)</a>",
    "<a class=\"permalink\" href=\"(.*?)\" target=\"_blank\">(.*?)</a>",
    "<a class=permalink href=\"(.*?)\" target=_blank>(.*?)</a>",
};

// A page laid out for none of the templates: every item pattern runs over the whole page.
void BM_PatternSearchAll_ListingTemplatesNoneMatch(benchmark::State& state) {
    const std::string& text = listing_page();
    for (auto _ : state) {
        for (const char* pattern : kListingTemplates) {
            benchmark::DoNotOptimize(PatternSearchAll(pattern, text).size());
        }
    }
    set_bytes(state, text);
}
BENCHMARK(BM_PatternSearchAll_ListingTemplatesNoneMatch)->Unit(benchmark::kMicrosecond);

// A listing item pattern in the style of the templates, fitted to this page's item links: the
// lazy "[\s\S]*?" and ".*?" cross lines from each link to its title.
void BM_PatternSearchAll_ListingItems(benchmark::State& state) {
    const std::string& text = listing_page();
    std::size_t count = 0;
    for (auto _ : state) {
        count = PatternSearchAll(kListingItemPatternThisPage, text).size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = static_cast<double>(count);
    set_bytes(state, text);
}
BENCHMARK(BM_PatternSearchAll_ListingItems)->Unit(benchmark::kMicrosecond);

void BM_PatternSearchAll_ListingPrices(benchmark::State& state) {
    const std::string& text = listing_page();
    std::size_t count = 0;
    for (auto _ : state) {
        count = PatternSearchAll(kListingPricePattern, text).size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = static_cast<double>(count);
    set_bytes(state, text);
}
BENCHMARK(BM_PatternSearchAll_ListingPrices)->Unit(benchmark::kMicrosecond);

// Hyperlink removal over a whole item page (an upper bound for one description field).
void BM_PatternReplace_Links(benchmark::State& state) {
    const std::string& text = ordinary_page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PatternReplace(text, "<a(.+?)>|</a>", ""));
    }
    set_bytes(state, text);
}
BENCHMARK(BM_PatternReplace_Links)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
