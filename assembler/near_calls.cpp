// The near calls of a real-mode image made 16-bit.
//
// g++ -m16 writes 32-bit code for a 16-bit segment: a call pushes a 32-bit return address and
// takes six bytes, a return pops one. Inside one image a routine that reads nothing above its
// return address can be called with a 16-bit call (three bytes) and return with a 16-bit return,
// as long as every way into it agrees. The assembly of the whole image (one LTO partition) shows
// all of them, so a routine is made 16-bit when
// - it returns with a plain `ret` (a `ret $n` pops arguments from the stack, which the compiler
//   finds above a 32-bit return address; an explicit `retl` or `retw` is the asm's own), or,
//   one that never returns, does not address the stack at all,
// - its name appears nowhere but as the target of plain calls and jumps (a routine in a table
//   or called by asm is called with whatever width that call has); routines whose addresses
//   the compiled code takes go 16-bit all together, with the calls through a register, or not
//   at all, and
// - the routines it jumps to in a tail call, and those that jump to it, qualify too: they share
//   its return (a pinned routine that pops nothing calls its target and returns itself).
// The program code has no variable argument lists, the one way for a routine that returns with
// a plain `ret` to read the stack above its return address.
#include "assembler/near_calls.h"

#include <map>
#include <numeric>
#include <sstream>
#include <string_view>
#include <vector>

namespace assembler {
namespace {

bool is_symbol_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// One statement of a line: its label (if any) taken off, its comment cut.
struct Statement {
    std::string_view mnemonic, operands;
    size_t mnemonic_at = 0, operands_at = 0; // offsets in the line
};

Statement parse(std::string_view line) {
    Statement st;
    size_t i = 0;
    auto skip_blank = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skip_blank();
    size_t start = i;
    while (i < line.size() && is_symbol_char(line[i])) ++i;
    if (i < line.size() && line[i] == ':' && i > start) { // a label
        ++i;
        skip_blank();
        start = i;
        while (i < line.size() && is_symbol_char(line[i])) ++i;
    }
    st.mnemonic = line.substr(start, i - start);
    st.mnemonic_at = start;
    skip_blank();
    size_t end = line.find('#', i);
    st.operands = trim(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    st.operands_at = i;
    return st;
}

bool is_jump(std::string_view m) { return m.size() >= 2 && m[0] == 'j'; }

struct Rewriter {
    std::vector<std::string> lines;
    std::map<std::string, size_t, std::less<>> functions; // name (or alias) -> index
    std::vector<size_t> parent;                            // the classes that share a return
    std::vector<bool> pinned;      // its name mentioned otherwise than as a call's or jump's target
    std::vector<bool> long_return; // returns with `ret $n` or asm's own return
    std::vector<bool> has_ret;     // returns with a plain `ret`
    std::vector<bool> uses_stack;  // addresses the stack (through ESP or EBP)
    std::vector<bool> address_taken; // its address an immediate operand of the compiled code
    std::vector<size_t> indirect_calls; // the compiled code's `call *%reg`
    bool other_indirect = false;        // any other call or jump through an address
    bool indirect_16bit = false;
    std::vector<bool> short_class; // by class: 16-bit calls and returns
    struct TailJump {
        size_t line, from, to;
    };
    std::vector<TailJump> pinned_jumps; // `jmp` out of a pinned routine

    size_t find(size_t f) { return parent[f] == f ? f : parent[f] = find(parent[f]); }
    void unite(size_t a, size_t b) { parent[find(a)] = find(b); }
    const size_t* function(std::string_view name) {
        auto it = functions.find(name);
        return it == functions.end() ? nullptr : &it->second;
    }
    bool near16(size_t f) { return short_class[find(f)]; }

    void collect_functions() {
        for (const std::string& line : lines) {
            Statement st = parse(line);
            if (st.mnemonic != ".type") continue;
            size_t comma = st.operands.find(',');
            if (comma == std::string_view::npos || st.operands.find("@function") == std::string_view::npos)
                continue;
            std::string name(trim(st.operands.substr(0, comma)));
            functions.emplace(name, functions.size());
        }
        // `.set alias, routine`: a call of the alias is one of the routine.
        for (const std::string& line : lines) {
            Statement st = parse(line);
            size_t comma = st.operands.find(',');
            if (st.mnemonic != ".set" || comma == std::string_view::npos) continue;
            if (const size_t* f = function(trim(st.operands.substr(comma + 1))))
                functions.emplace(std::string(trim(st.operands.substr(0, comma))), *f);
        }
        size_t count = functions.size();
        parent.resize(count);
        std::iota(parent.begin(), parent.end(), 0);
        pinned.assign(count, false);
        long_return.assign(count, false);
        has_ret.assign(count, false);
        uses_stack.assign(count, false);
        address_taken.assign(count, false);
        short_class.assign(count, false);
    }

    // Walks the lines, calling `visit(statement, line, current function or null)` for each in an
    // executable or data section other than the debugging information.
    template <typename Visit>
    void walk(Visit visit) {
        std::vector<std::string> stack{".text"};
        std::string previous = ".text";
        const size_t* current = nullptr;
        auto set_section = [&](std::string name) {
            previous = stack.back();
            stack.back() = std::move(name);
        };
        for (size_t n = 0; n < lines.size(); ++n) {
            std::string_view line = lines[n];
            Statement st = parse(line);
            std::string_view ops = st.operands;
            std::string_view first = trim(ops.substr(0, ops.find(',')));
            if (st.mnemonic == ".text" || st.mnemonic == ".data" || st.mnemonic == ".bss") {
                set_section(std::string(st.mnemonic));
                continue;
            }
            if (st.mnemonic == ".section") {
                set_section(std::string(first));
                continue;
            }
            if (st.mnemonic == ".pushsection") {
                stack.emplace_back(first);
                continue;
            }
            if (st.mnemonic == ".popsection") {
                if (stack.size() > 1) stack.pop_back();
                continue;
            }
            if (st.mnemonic == ".previous") {
                std::swap(previous, stack.back());
                continue;
            }
            if (stack.back().starts_with(".debug")) continue;
            // A function's body runs from its label to its .size.
            size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                std::string_view label = trim(line.substr(0, colon));
                if (const size_t* f = function(label)) current = f;
            }
            if (st.mnemonic == ".size") {
                current = nullptr;
                continue;
            }
            if (st.mnemonic == ".type" || st.mnemonic == ".globl" || st.mnemonic == ".global" ||
                st.mnemonic == ".hidden" || st.mnemonic == ".local")
                continue;
            if (st.mnemonic == ".set" && function(first)) continue; // an alias, above
            visit(st, n, current);
        }
    }

    void classify() {
        std::vector<TailJump> jumps;
        walk([&](const Statement& st, size_t n, const size_t* current) {
            if (current && (lines[n].find("%esp") != std::string::npos || lines[n].find("%ebp") != std::string::npos))
                uses_stack[*current] = true;
            if (st.mnemonic == "ret") {
                if (!current) return;
                if (st.operands.empty()) has_ret[*current] = true;
                else long_return[*current] = true;
                return;
            }
            if (st.mnemonic.starts_with("ret") || st.mnemonic.starts_with("lret") ||
                st.mnemonic.starts_with("iret")) {
                if (current) long_return[*current] = true;
                return;
            }
            if (st.operands.starts_with("*")) {
                if (st.mnemonic == "call" && st.operands.size() == 5 && st.operands.starts_with("*%e"))
                    indirect_calls.push_back(n);
                else if (st.mnemonic.starts_with("call") || is_jump(st.mnemonic))
                    other_indirect = true;
            }
            const size_t* target = function(st.operands);
            if (target && st.mnemonic == "call") return;
            if (target && is_jump(st.mnemonic) && current) {
                if (st.mnemonic == "jmp") jumps.push_back({n, *current, *target});
                else unite(*current, *target);
                return;
            }
            // Any other mention of a routine's name (an address taken, asm's own call) pins it.
            std::string_view rest = std::string_view(lines[n]).substr(st.operands_at);
            for (size_t i = 0; i < rest.size();) {
                size_t j = i;
                while (j < rest.size() && is_symbol_char(rest[j])) ++j;
                if (j == i) {
                    ++i;
                    continue;
                }
                if (const size_t* f = function(rest.substr(i, j - i))) {
                    if (current && i > 0 && rest[i - 1] == '$') address_taken[*f] = true;
                    else pinned[*f] = true;
                }
                i = j;
            }
        });
        // A tail jump shares the routine's return with its target, but a pinned routine that
        // pops nothing can instead call a 16-bit target and return itself (two bytes more),
        // which keeps the target's other calls short. The compiler makes a tail call only into
        // a routine that pops what the caller pops, so the target then pops nothing either.
        for (const TailJump& j : jumps) {
            if ((pinned[j.from] || address_taken[j.from]) && !long_return[j.from]) pinned_jumps.push_back(j);
            else unite(j.from, j.to);
        }
    }

    // Routines whose address the compiled code takes are called through a register, so they
    // go 16-bit only all together, with every call through an address a compiled `call *%reg`.
    void decide() {
        if (!other_indirect) {
            decide(false);
            indirect_16bit = true;
            for (size_t f = 0; f < functions.size(); ++f)
                if (address_taken[f] && !near16(f)) indirect_16bit = false;
            for (const TailJump& j : pinned_jumps) // a 16-bit return cannot call a 32-bit one
                if (near16(j.from) && !near16(j.to)) indirect_16bit = false;
            if (indirect_16bit) return;
        }
        decide(true);
    }

    void decide(bool pin_address_taken) {
        size_t count = functions.size();
        std::vector<bool> any_ret(count, false), any_long(count, false), any_stack(count, false);
        for (size_t f = 0; f < count; ++f) {
            if (has_ret[f]) any_ret[find(f)] = true;
            if (long_return[f] || pinned[f] || (pin_address_taken && address_taken[f]))
                any_long[find(f)] = true;
            if (uses_stack[f]) any_stack[find(f)] = true;
        }
        for (size_t f = 0; f < count; ++f) short_class[f] = (any_ret[f] || !any_stack[f]) && !any_long[f];
    }

    void rewrite() {
        for (const TailJump& j : pinned_jumps) {
            if (near16(j.from) || !near16(j.to)) continue;
            std::string& line = lines[j.line];
            Statement st = parse(line);
            std::string indent = line.substr(0, st.mnemonic_at);
            line.replace(st.mnemonic_at, 3, "callw");
            line += "\n" + indent + "retl";
        }
        if (indirect_16bit)
            for (size_t n : indirect_calls) {
                std::string& line = lines[n];
                Statement st = parse(line);
                line.erase(st.operands_at + 2, 1); // *%esi -> *%si
                line.replace(st.mnemonic_at, 4, "callw");
            }
        walk([&](const Statement& st, size_t n, const size_t* current) {
            std::string& line = lines[n];
            if (st.mnemonic == "ret" && st.operands.empty() && current && near16(*current))
                line.replace(st.mnemonic_at, 3, "retw");
            else if (st.mnemonic == "call")
                if (const size_t* target = function(st.operands); target && near16(*target))
                    line.replace(st.mnemonic_at, 4, "callw");
        });
    }
};

} // namespace

std::string make_near_calls_16bit(const std::string& assembly) {
    Rewriter r;
    bool code16 = false;
    std::istringstream in(assembly);
    for (std::string line; std::getline(in, line);) {
        if (trim(line) == ".code16gcc") code16 = true;
        r.lines.push_back(std::move(line));
    }
    if (!code16) return assembly;
    r.collect_functions();
    r.classify();
    r.decide();
    r.rewrite();
    std::string out;
    for (const std::string& line : r.lines) out += line + '\n';
    return out;
}

} // namespace assembler
