#pragma once
// Storing the high message pointers that an offline-mail packet carried into
// the message bases that PKTTIDY.DAT lists. The host may hold these files
// open, so they are opened shared and only the pointer's own bytes, or the
// one user record, are written.
#include "msgtools/message_records.h"
#include "platform/machine.h"

namespace korven {

// Applies one entry of the control file: the operator's SysopHMP in that
// base's MESSAGES.TXT (forSysop), or the caller's HMP in its USERS. An entry
// that asks for nothing opens nothing; a base whose file cannot be opened, or
// holds no whole record to change, is passed over without a message.
void ApplyPktTidyEntry(pc::Machine& m, bool forSysop, const PktTidyEntry& entry);

}  // namespace korven
