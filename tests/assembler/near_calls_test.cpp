// The images' assembler makes a near call 16-bit only where every way into the routine agrees.
#include "assembler/near_calls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A routine named `name` with the body `body` (statements separated by ';'). The callers here
// end with HLT: a routine that nothing calls would go short itself.
std::string routine(const std::string& name, const std::string& body) {
    // The .type and .size lines frame the routine the way GCC frames a function. For example,
    // routine("leaf", "ret") gives the .type line, "leaf:", a tab-indented ret, then ".size leaf,
    // .-leaf".
    std::string text = "\t.type\t" + name + ", @function\n" + name + ":\n";
    size_t start = 0;
    // Each ';' ends one statement line and start moves past it. For "call\tleaf;hlt" the loop
    // writes the call line and leaves start on the h of hlt.
    for (size_t end; (end = body.find(';', start)) != std::string::npos; start = end + 1)
        text += "\t" + body.substr(start, end - start) + "\n";
    // Whatever follows the last ';' is the final statement (all of body if it has no ';'), so even
    // an empty body gives one tab-only line.
    text += "\t" + body.substr(start) + "\n\t.size\t" + name + ", .-" + name + "\n";
    return text;
}

// The .code16gcc header is what makes the pass act; the second test shows that without it the text
// comes back unchanged.
std::string image(const std::string& routines) { return "\t.code16gcc\n\t.text\n" + routines; }

// The field what names the case in failure output; input is run through the pass and must come out
// byte for byte equal to expected.
struct Case {
    const char* what;
    std::string input, expected;
};

TEST(NearCalls, OnlyRoutinesThatEveryWayInAgreesOnGoShort) {
    // In the cases that use it, this call is leaf's only way in, so leaf's own return alone
    // decides whether the call turns into callw.
    const std::string caller_of_leaf = routine("main", "call\tleaf;hlt");
    // Where expected equals input, the pass must leave the image untouched. In the others, ret
    // becomes retw and each call to the routine becomes callw; an indirect call through %esi
    // becomes one through %si. In the handler case, the jump becomes a callw followed by retl.
    const Case cases[] = {
        {"a routine that returns plainly",
         image(routine("leaf", "ret") + caller_of_leaf),
         image(routine("leaf", "retw") + routine("main", "callw\tleaf;hlt"))},
        {"one that pops its arguments reads them above a 32-bit return address",
         image(routine("leaf", "ret\t$4") + caller_of_leaf), image(routine("leaf", "ret\t$4") + caller_of_leaf)},
        {"routines whose addresses are taken go 16-bit together, with the calls through them",
         image(routine("leaf", "ret") + routine("other", "ret") +
               routine("main", "movl\t$leaf, %eax;movl\t$other, %esi;call\tleaf;call\t*%esi;hlt")),
         image(routine("leaf", "retw") + routine("other", "retw") +
               routine("main", "movl\t$leaf, %eax;movl\t$other, %esi;callw\tleaf;callw\t*%si;hlt"))},
        {"or stay 32-bit together, when one of them cannot go",
         image(routine("leaf", "ret") + routine("other", "ret\t$4") +
               routine("main", "movl\t$leaf, %eax;movl\t$other, %esi;call\tleaf;call\t*%esi;hlt")),
         image(routine("leaf", "ret") + routine("other", "ret\t$4") +
               routine("main", "movl\t$leaf, %eax;movl\t$other, %esi;call\tleaf;call\t*%esi;hlt"))},
        {"or when another call goes through an address",
         image(routine("leaf", "ret") + routine("main", "movl\t$leaf, %eax;call\tleaf;calll\t*%eax;hlt")),
         image(routine("leaf", "ret") + routine("main", "movl\t$leaf, %eax;call\tleaf;calll\t*%eax;hlt"))},
        {"a routine in a table of addresses",
         image(routine("leaf", "ret") + caller_of_leaf) + "\t.data\n\t.long\tleaf\n",
         image(routine("leaf", "ret") + caller_of_leaf) + "\t.data\n\t.long\tleaf\n"},
        {"one that never returns but may read arguments",
         image(routine("leaf", "movl\t4(%esp), %eax;hlt") + caller_of_leaf),
         image(routine("leaf", "movl\t4(%esp), %eax;hlt") + caller_of_leaf)},
        {"one that never returns nor addresses the stack",
         image(routine("leaf", "hlt") + caller_of_leaf), image(routine("leaf", "hlt") + routine("main", "callw\tleaf;hlt"))},
        {"a tail call shares the return of its target",
         image(routine("leaf", "ret") + routine("tail", "jmp\tleaf") + routine("main", "call\ttail;hlt")),
         image(routine("leaf", "retw") + routine("tail", "jmp\tleaf") + routine("main", "callw\ttail;hlt"))},
        {"so a routine that pops its arguments keeps its tail's target 32-bit",
         image(routine("leaf", "ret") + routine("tail", "je\tleaf;ret\t$4") + routine("main", "call\tleaf;hlt")),
         image(routine("leaf", "ret") + routine("tail", "je\tleaf;ret\t$4") + routine("main", "call\tleaf;hlt"))},
        {"a routine in a table calls its tail's target and returns itself",
         image(routine("leaf", "ret") + routine("handler", "jmp\tleaf") + caller_of_leaf) +
             "\t.data\n\t.long\thandler\n",
         image(routine("leaf", "retw") + routine("handler", "callw\tleaf\n\tretl") +
               routine("main", "callw\tleaf;hlt")) + "\t.data\n\t.long\thandler\n"},
        {"an alias is called as its routine",
         image(routine("leaf", "ret") + "\t.set\talias,leaf\n" + routine("main", "call\talias;hlt")),
         image(routine("leaf", "retw") + "\t.set\talias,leaf\n" + routine("main", "callw\talias;hlt"))},
        {"the debugging information takes no address",
         image(routine("leaf", "ret") + caller_of_leaf) + "\t.section\t.debug_info,\"\",@progbits\n\t.long\tleaf\n",
         image(routine("leaf", "retw") + routine("main", "callw\tleaf;hlt")) +
             "\t.section\t.debug_info,\"\",@progbits\n\t.long\tleaf\n"},
        {"the asm's own calls and returns keep their width",
         image(routine("leaf", "retl") + routine("main", "calll\tleaf;call\tleaf;hlt")),
         image(routine("leaf", "retl") + routine("main", "calll\tleaf;call\tleaf;hlt"))},
    };
    // EXPECT_EQ does not stop the loop, so every case is checked after a failure, and what names
    // the one that failed.
    for (const Case& c : cases) EXPECT_EQ(assembler::make_near_calls_16bit(c.input), c.expected) << c.what;
}

TEST(NearCalls, CodeForOtherModesIsLeftAlone) {
    // This is the same leaf and caller the first case turns 16-bit, here without .code16gcc, so
    // the pass must return it exactly as given.
    const std::string text = "\t.text\n" + routine("leaf", "ret") + routine("main", "call\tleaf;hlt");
    EXPECT_EQ(assembler::make_near_calls_16bit(text), text);
}

} // namespace
