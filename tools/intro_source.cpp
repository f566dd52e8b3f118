/*
 * Compiles an introduction script's source: each line that is not blank or a comment becomes one
 * NUL-ended statement, and after the lines the whole script is checked and every fault found is
 * thrown at once.
 */
#include "tools/intro_source.h"

#include "formats/intro_check.h"
#include "formats/intro_image.h"
#include "tools/document_text.h"
#include "tools/source_reading.h"

namespace tools {

std::vector<uint8_t> parse_intro_script(std::string_view source) {
    SourceFaults faults;
    std::vector<uint8_t> script;
    std::vector<int> statement_lines; // the source line of each statement of `script`
    const size_t room = formats::intro_script_room();
    for (const SourceLine& line : source_lines(source)) {
        if (trim(line.text).empty() || line.text.starts_with(intro_comment_mark)) continue;
        faults.check(line.number, [&] {
            const std::string statement = utf8_to_screen_bytes(line.text);
            // Only the line that first carries the script past room is reported: with room 100, a
            // line that takes it from 90 to 110 bytes is reported, and the next one, starting at
            // 110, is not.
            const bool fitted = script.size() <= room;
            script.insert(script.end(), statement.begin(), statement.end());
            script.push_back(0);
            statement_lines.push_back(line.number);
            if (fitted && script.size() > room)
                faults.add(line.number, "the script does not fit: up to here it takes " + std::to_string(script.size()) +
                                            " bytes, and at most " + std::to_string(room) + " fit behind the program, " +
                                            formats::intro_image_limit_text() + "; this line passes the limit");
        });
    }
    for (const formats::ScriptFault& fault : formats::intro_script_faults(script)) {
        if (fault.statement == formats::ScriptFault::whole_script) faults.add(0, fault.reason);
        else faults.add(statement_lines[fault.statement], "the statement " + fault.reason);
    }
    faults.throw_if_any();
    return script;
}

} // namespace tools
