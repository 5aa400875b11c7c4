#pragma once
// The NPC's lines: one dialogue file per dialogue language ("Dialogues/Npc_" + code), a numbered
// list of texts, and the channels that carry a shown line or an offered reply to the dialogue
// window. Which line follows which reply is the NPC script's business, not the file's.
//
// The file is a sequence of entries `number<text>`:
//   10<Hello, traveller.>
//   11<Who are you?>
// It is cut at every '>' (dropped); a piece without '<' is ignored (white space after the last
// entry). Before the first '<' stands the line number, a decimal integer with an optional sign and
// white space around it, so entries may stand on lines of their own. After it comes the text,
// exactly as written: line breaks, further '<' and white space at either end are all kept.
//
// Dialogue files are authored content. An entry that breaks the rules (text before the number, a
// number that is not a 32-bit integer, a number used a second time) is reported as
// [file:line] and skipped, the first use of a number winning, so a slip in one entry leaves the
// rest of the conversation as written and the NPC still speaks.

#include "platform/core/Event.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class DialogueManager {
public:
    using Lines = std::map<std::int32_t, std::string>;
    using ReplyEvent = engine::Event<std::string, int>;

    // The resource folder and name prefix of the dialogue files.
    static constexpr std::string_view kFilePrefix = "Dialogues/Npc_";

    // The lines of the dialogue file read last, by line number.
    static Lines dialogue;
    // Raised for every NPC line shown, with the line's text and 0.
    static ReplyEvent NpcReplyEvent;
    // Raised for every reply offered, with the reply's text and the node it leads to.
    static ReplyEvent PlayerReplyEvent;
    // Reply slots filled since the last reset: the slot the next reply takes.
    static std::int32_t playerReplyCount;

    // A fault of one entry, at the line of the file where the entry starts (counted from 1).
    struct Fault {
        int line = 0;
        std::string what;
    };
    // Reads the entries of a dialogue file's text. Faulty entries are left out and listed.
    static Lines Parse(std::string_view text, std::vector<Fault>& faults);

    // Replaces `dialogue` with the lines of "Dialogues/Npc_" + name and returns them. A missing
    // file gives no lines (every line then shows empty); faults are logged with file and line.
    static Lines CreateDialogue(std::string_view name);
    // Raises NpcReplyEvent with line `index` (empty when the file has none) and 0.
    static void NpcReply(int index);
    // Raises PlayerReplyEvent with line `index` (empty when the file has none) and `nextNode`.
    static void PlayerReply(int index, int nextNode);

    // Empties the lines, the channels and the slot counter; registered with engine::StaticState.
    static void ResetStatics();

private:
    static std::string lineText(int index);
};
