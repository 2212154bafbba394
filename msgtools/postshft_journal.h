#pragma once
// The renumbering's journal. MESSAGES.IND and MSGINDEX.IND are rebuilt
// beside the old ones and replaced by rename; USERS and MESSAGES.TXT, which
// live nodes share and which are far larger than the few pointers that
// change, are changed in place. The journal lists those in-place changes. It
// is written and flushed after the two new files and before the first of
// them replaces its old file, so once MESSAGES.IND is replaced the journal
// says everything the next run needs to finish the job.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korven::postshft {

inline constexpr std::string_view kNewHeadersName = "MESSAGES.SHF";
inline constexpr std::string_view kNewIndexName = "MSGINDEX.SHF";
inline constexpr std::string_view kJournalName = "POSTSHFT.JNL";

// One high message pointer to renumber: in a USERS record, or (record 0)
// SysopHMP. It is changed only while it still holds oldHmp, so finishing a
// job twice, or after a live node changed the pointer, does no harm.
struct PointerChange {
  int64_t record = 0;
  int32_t oldHmp = 0, newHmp = 0;
  bool operator==(const PointerChange&) const = default;
};

struct PointerChanges {
  std::vector<PointerChange> users;
  std::optional<PointerChange> sysop;
  bool operator==(const PointerChanges&) const = default;
};

// The journal's bytes: a head, the changes, and a check word and end mark
// that only a journal written to its end carries.
std::string JournalBytes(const PointerChanges& changes);
// The changes of a complete journal; nullopt for one cut short or damaged.
std::optional<PointerChanges> ParseJournal(std::string_view bytes);

}  // namespace korven::postshft
