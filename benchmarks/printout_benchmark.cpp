// A roll's printout to a file through the player's port sink, on the native engine: the sample
// roll's (5,356 bytes), and that of a roll of 535 lines behind the widest margin the print
// dialog reaches, 65,535 blanks (35 MB). Each reports the printed bytes per second and, as the
// counter "writes", the write calls the sink made for one printout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/input_file.h"
#include "machine/key_script.h"
#include "machine/machine.h"
#include "machine/program_file.h"
#include "pc/host/native_run.h"
#include "players/port_sinks.h"
#include "roll/reader.h"
#include "roll/roll_settings.h"
#include "roll/roll_texts.h"
#include "tools/roll_build.h"
#include "tools/roll_source.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes& sample_roll() {
    static const Bytes file = formats::read_input_file(SAMPLE_ROLL, 1 << 20);
    return file;
}

// The index in a program file of a load offset.
size_t file_index(uint32_t load_offset) {
    return load_offset - machine::load_offset + machine::program_header_size;
}

// 535 document lines; the stored left margin set to 65,535, as the print dialog's keys set it.
const Bytes& wide_roll() {
    static const Bytes file = [] {
        std::string source = "@title Long Roll\n\n";
        for (int k = 1; k <= 532; ++k)
            source += "  Line " + std::to_string(k) + " of the long roll: words to print behind a wide margin.\n";
        source += "\n";
        Bytes roll = tools::build_roll_file(tools::parse_roll_source(source));
        const size_t start_at = file_index(roll::field::document_start.offset);
        const uint16_t document_start = uint16_t(roll[start_at] | roll[start_at + 1] << 8);
        const size_t margin_at = file_index(document_start - roll::texts::block_size + roll::texts::left_margin);
        roll[margin_at] = 0xFF;
        roll[margin_at + 1] = 0xFF;
        return roll;
    }();
    return file;
}

// P Enter prints the whole roll on LPT1, Esc leaves it; the port's file is removed after each.
void printout(benchmark::State& state, const Bytes& file) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("printout_benchmark_" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    size_t writes = 0, printed = 0;
    const formats::WriteCall counted = [&writes](int fd, const void* data, size_t size) {
        ++writes;
        return ::write(fd, data, size);
    };
    for (auto _ : state) {
        machine::Machine pc;
        pc.load(file, "");
        machine::Port& lpt1 = pc.port(machine::PortId::lpt1);
        lpt1.send_to(players::open_file_sink(path, counted));
        machine::KeyScript script("P Enter Esc");
        pc.set_key_source(&script);
        pc::host::run_native(pc, roll::start_roll);
        lpt1.close();
        printed += lpt1.bytes().size();
        if (pc.run_end() != machine::RunEnd::terminated || !lpt1.destination_error().empty())
            state.SkipWithError((machine::describe_end(pc) + " " + lpt1.destination_error()).c_str());
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(printed));
    state.counters["writes"] = benchmark::Counter(double(writes), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(printout, sample_roll, sample_roll())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printout, margin_65535, wide_roll())->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
