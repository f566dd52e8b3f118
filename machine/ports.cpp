/*
 * Carries out the scripted status and byte intake of each port. Each send counts an attempt, takes
 * its answer from status(), uses up one scripted fault, and keeps and forwards the byte unless a
 * time-out or I/O error refuses it. Sink errors pass through keep_error, which keeps only the
 * first.
 */
#include "machine/ports.h"

namespace machine {

Port::Port() = default;
// Closing here finishes the sink, so held-back bytes are passed on before it goes.
Port::~Port() { close(); }

void Port::set_fault(PortFault fault, int times) {
    fault_ = fault;
    // A negative count stays negative, since send only counts down from above zero, so the fault
    // holds forever.
    fault_times_ = fault == PortFault::none ? 0 : times;
}

void Port::send_to(std::unique_ptr<ByteSink> sink) {
    close();
    sink_ = std::move(sink);
}

uint8_t Port::status(bool serial) const {
    const PortFault fault = fault_times_ != 0 ? fault_ : PortFault::none;
    switch (fault) {
    case PortFault::timeout:
        return serial ? serial_timeout : parallel_timeout;
    case PortFault::io_error:
        return serial ? serial_timeout : parallel_io_error;
    case PortFault::out_of_paper:
        return serial ? serial_ready : parallel_out_of_paper;
    case PortFault::none:
        break;
    }
    return serial ? serial_ready : parallel_ready;
}

uint8_t Port::send(uint8_t byte, bool serial) {
    ++attempts_;
    const PortFault fault = fault_times_ != 0 ? fault_ : PortFault::none;
    // The answer is taken before the count goes down, so the last scripted attempt still reports
    // the fault.
    const uint8_t answer = status(serial);
    if (fault_times_ > 0) --fault_times_;
    if (fault == PortFault::timeout || fault == PortFault::io_error) return answer;

    bytes_.push_back(byte);
    if (sink_) keep_error(sink_->take(byte));
    // The count includes this byte: 1 after the first.
    if (on_take) on_take(bytes_.size());
    return answer;
}

void Port::flush() {
    if (sink_) keep_error(sink_->flush());
}

void Port::close() {
    if (!sink_) return;
    keep_error(sink_->finish());
    sink_.reset();
}

void Port::keep_error(std::string error) {
    if (!error.empty() && destination_error_.empty()) destination_error_ = std::move(error);
}

} // namespace machine
