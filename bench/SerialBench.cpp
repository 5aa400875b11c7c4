// Cost of one hero save and load: the stored record is decoded once at scene start and encoded
// at every save point (each resume, teleport, death, application pause).

#include "platform/serial/Base64.h"
#include "platform/serial/Nrbf.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>

using namespace engine;

namespace {

std::vector<std::uint8_t> fixture(const char* name) {
    std::ifstream in(std::string(NRBF_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nrbf::AllowList heroClasses() {
    nrbf::AllowList a{{std::string(nrbf::kInt32ListClass), ""}};
    for (const char* n : {"PlayerClass", "Characteristic", "Settings",
                          "CharactersClass+StatePlayerForDialogue", "CharactersClass+Carma"})
        a.push_back({n, std::string(nrbf::kLibrary)});
    return a;
}

void readHero(benchmark::State& state) {
    auto bytes = fixture("rich-hero.bin");
    auto allow = heroClasses();
    for (auto _ : state)
        benchmark::DoNotOptimize(nrbf::Reader::read(bytes, nrbf::Limits{}, allow));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(readHero);

void writeHero(benchmark::State& state) {
    auto graph = nrbf::Reader::read(fixture("rich-hero.bin"), nrbf::Limits{}, heroClasses());
    for (auto _ : state)
        benchmark::DoNotOptimize(nrbf::Writer::write(graph.value()));
}
BENCHMARK(writeHero);

// The whole stored-text path both ways: Base64 text to graph, graph to Base64 text.
void heroTextRoundTrip(benchmark::State& state) {
    auto allow = heroClasses();
    std::string text = base64::encode(fixture("rich-hero.bin"));
    for (auto _ : state) {
        auto bytes = base64::decode(text);
        auto graph = nrbf::Reader::read(*bytes, nrbf::Limits{}, allow);
        auto again = nrbf::Writer::write(graph.value());
        benchmark::DoNotOptimize(base64::encode(again.value()));
    }
}
BENCHMARK(heroTextRoundTrip);

} // namespace
