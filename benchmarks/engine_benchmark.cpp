// The book reader on both engines: a key script of 2,000 keys over a book of about 50 KB, and
// a printout of its longest chapter. Each benchmark reports keys (or printed bytes) per second.
#include <benchmark/benchmark.h>

#include <string>

#include "book/reader.h"
#include "machine/key_script.h"
#include "machine/machine.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "tools/book_build.h"
#include "tools/book_source.h"

namespace {

// Twelve chapters of 60 lines of about 70 characters: a little over 50 KB.
const std::vector<uint8_t>& book_file() {
    static const std::vector<uint8_t> file = [] {
        std::string source = "@title Benchmark Book\n";
        for (int c = 1; c <= 12; ++c) {
            source += "@chapter Chapter number " + std::to_string(c) + "\n";
            for (int l = 1; l <= 60; ++l)
                source += "Line " + std::to_string(l) + " of chapter " + std::to_string(c) +
                          ": #Bbright#1 text,   runs of blanks and more words.\n";
        }
        return tools::build_book_file(tools::parse_book_source(source));
    }();
    return file;
}

// 2,000 keys that move through every chapter: scrolling, paging, chapter steps and the index.
std::string key_script() {
    static const char* const round[] = {"Down", "Down", "PgDn", "Down", "End",  "Up",    "PgUp", "Home",
                                        "Right", "Down", "PgDn", "Up",  "Enter", "Down", "Down", "Enter",
                                        "Left", "Right", "Right", "Down"};
    std::string keys;
    for (int i = 0; i < 2000; ++i) keys += std::string(i ? " " : "") + round[i % 20];
    return keys;
}

enum class Engine { native, x86 };

void run(benchmark::State& state, Engine engine, const std::string& keys) {
    for (auto _ : state) {
        machine::Machine pc;
        pc.load(book_file(), "");
        machine::KeyScript script(keys);
        pc.set_key_source(&script);
        if (engine == Engine::x86)
            machine::run_x86(pc);
        else
            pc::host::run_native(pc, book::start_book);
        if (pc.run_end() != machine::RunEnd::keys_ran_out) state.SkipWithError(machine::describe_end(pc).c_str());
    }
}

void keys(benchmark::State& state, Engine engine) {
    run(state, engine, key_script());
    state.SetItemsProcessed(state.iterations() * 2000);
}

// A printout of every chapter to a port that takes every byte.
void printout(benchmark::State& state, Engine engine) {
    run(state, engine, "P C Enter");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(keys, native, Engine::native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keys, x86, Engine::x86)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printout, native, Engine::native)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printout, x86, Engine::x86)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
